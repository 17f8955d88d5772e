<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>ABAreaWidgets</name>
    <message>
        <source>ABAreaWidgets</source>
        <translation>ABAreaWidgets</translation>
    </message>
    <message>
        <source>光标A(Z)</source>
        <translation>Cursor A (Z)</translation>
    </message>
    <message>
        <source>0.0</source>
        <translation>0.0</translation>
    </message>
    <message>
        <source>光标A-B</source>
        <translation>Cursor A-B</translation>
    </message>
    <message>
        <source>光标A(X)</source>
        <translation>Cursor A (X)</translation>
    </message>
    <message>
        <source>光标B(X)</source>
        <translation>Cursor B (X)</translation>
    </message>
    <message>
        <source>光标B-A</source>
        <translation>Cursor B-A</translation>
    </message>
    <message>
        <source>光标B(Z)</source>
        <translation>Cursor B (Z)</translation>
    </message>
    <message>
        <source>光标A(X,Z)</source>
        <translation>Cursor A (X,Z)</translation>
    </message>
    <message>
        <source>光标B(X,Z)</source>
        <translation>Cursor B (X,Z)</translation>
    </message>
    <message>
        <source>光标A(X)-B(X)</source>
        <translation>Cursor A(X)-B(X)</translation>
    </message>
    <message>
        <source>光标A(Z)-B(Z)</source>
        <translation>Cursor A(Z)-B(Z)</translation>
    </message>
</context>
<context>
    <name>ChangeProcedureCopyDlg</name>
    <message>
        <source>程序的复制</source>
        <translation>Copy program</translation>
    </message>
    <message>
        <source>源程序</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>粘贴到</source>
        <translation>Paste to</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ChangeProcedureDlg</name>
    <message>
        <source>变更程序No.</source>
        <translation>Change program No.</translation>
    </message>
    <message>
        <source>当前的活动程序</source>
        <translation>Active program</translation>
    </message>
    <message>
        <source>选择变更的程序</source>
        <translation>Program to switch to</translation>
    </message>
    <message>
        <source>修改程序名称</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>切换</source>
        <translation>Switch</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>No .</source>
        <translation>No .</translation>
    </message>
    <message>
        <source>程序名称</source>
        <translation>Program name</translation>
    </message>
    <message>
        <source>将重置</source>
        <translation>This will reset</translation>
    </message>
    <message>
        <source>确定继续吗</source>
        <translation>Continue</translation>
    </message>
</context>
<context>
    <name>ChangeProcedureSetNameDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>程序</source>
        <translation>Prog.</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>设置失败!</source>
        <translation>Setting failed!</translation>
    </message>
</context>
<context>
    <name>ConnEditDialog</name>
    <message>
        <source>修改控制器通信IP</source>
        <translation>Change the controller IP</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>掩码</source>
        <translation>Mask</translation>
    </message>
    <message>
        <source>网关</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>修改IP</source>
        <translation>Change IP</translation>
    </message>
    <message>
        <source>读取失败!</source>
        <translation>Read failed!</translation>
    </message>
    <message>
        <source>修改失败!</source>
        <translation>Change failed!</translation>
    </message>
    <message>
        <source>修改成功，关闭软件后设置好ip重新连接!</source>
        <translation>Changed. Close the software, set the new IP and connect again!</translation>
    </message>
</context>
<context>
    <name>ConnectSetDialog</name>
    <message>
        <source>通信设置</source>
        <translation>Connection settings</translation>
    </message>
    <message>
        <source>地址选择</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>断开</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>下位机版本异常，请升级!</source>
        <translation>Controller firmware is faulty, please upgrade!</translation>
    </message>
    <message>
        <source>下位机版本不兼容，请联系客服!</source>
        <translation>Controller firmware is not compatible, please contact support!</translation>
    </message>
    <message>
        <source>读取版本号超时，请重新连接!</source>
        <translation>Reading the version timed out, please connect again!</translation>
    </message>
    <message>
        <source>连接失败!</source>
        <translation>Connection failed!</translation>
    </message>
</context>
<context>
    <name>D3dSetDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>高度缩放设定(mm)</source>
        <translation>Height scale (mm)</translation>
    </message>
    <message>
        <source>上限</source>
        <translation>Upper</translation>
    </message>
    <message>
        <source>下限</source>
        <translation>Lower</translation>
    </message>
    <message>
        <source>自动调整</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>上方优先</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>下方优先</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>时间轴取样（1-15000）</source>
        <translation>Time axis sampling (1-15000)</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Revert</translation>
    </message>
    <message>
        <source>高度图像显示设定</source>
        <translation>Height image display</translation>
    </message>
</context>
<context>
    <name>EncoderSupperDialog</name>
    <message>
        <source>编码器高级设置</source>
        <translation>Encoder advanced settings</translation>
    </message>
    <message>
        <source>编码器超时（两个信号之间的超时时间）</source>
        <translation>Timeout between encoder signals</translation>
    </message>
    <message>
        <source>超时时间</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>通信失败!</source>
        <translation>Communication failed!</translation>
    </message>
</context>
<context>
    <name>FullViewAutoSearchSettingDialog</name>
    <message>
        <source>优化设定</source>
        <translation>Optimize settings</translation>
    </message>
    <message>
        <source>执行最佳设定搜索</source>
        <translation>Search best settings</translation>
    </message>
    <message>
        <source>搜索时间(标准)：约 70秒</source>
        <translation>Search time (standard): about 70 s</translation>
    </message>
    <message>
        <source>连续更新</source>
        <translation>Continuous update</translation>
    </message>
</context>
<context>
    <name>FullViewIgnoreSettingWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>拍摄设定-图像屏蔽</source>
        <translation>Imaging - Image mask</translation>
    </message>
    <message>
        <source>屏蔽区域</source>
        <translation>Mask areas</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>屏蔽区域的追加</source>
        <translation>Add mask area</translation>
    </message>
    <message>
        <source>请指定屏蔽区域的追加</source>
        <translation>Please specify the mask area to add</translation>
    </message>
    <message>
        <source>矩形</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>color: rgb(255, 0, 0);</source>
        <translation>color: rgb(255, 0, 0);</translation>
    </message>
    <message>
        <source>永久保存</source>
        <translation>Save permanently</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Revert</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>形状</source>
        <translation>Shape</translation>
    </message>
    <message>
        <source>请在图中按住鼠标左键拖拽出图形</source>
        <translation>Left-drag in the image to draw the shape</translation>
    </message>
    <message>
        <source>三角形</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>通信失败!</source>
        <translation>Communication failed!</translation>
    </message>
</context>
<context>
    <name>FullViewLightABLineSettingWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>光量控制</source>
        <translation>Light control</translation>
    </message>
    <message>
        <source>PB控制-光标设定</source>
        <translation>PB control - Set cursors</translation>
    </message>
    <message>
        <source>FB对象范围</source>
        <translation>FB target range</translation>
    </message>
    <message>
        <source>左端</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>px</translation>
    </message>
    <message>
        <source>右端</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>FullViewLightSettingWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>光量控制</source>
        <translation>Light control</translation>
    </message>
    <message>
        <source>激光/曝光控制</source>
        <translation>Laser/exposure control</translation>
    </message>
    <message>
        <source>AUTO</source>
        <translation>AUTO</translation>
    </message>
    <message>
        <source>MANUAL</source>
        <translation>MANUAL</translation>
    </message>
    <message>
        <source>LOCK</source>
        <translation>LOCK</translation>
    </message>
    <message>
        <source>激光控制</source>
        <translation>Laser control</translation>
    </message>
    <message>
        <source>上限值</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>(10-99)</source>
        <translation>(10-99)</translation>
    </message>
    <message>
        <source>下限值</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>曝光范围</source>
        <translation>Exp. range</translation>
    </message>
    <message>
        <source>(2-1000us)</source>
        <translation>(2-1000us)</translation>
    </message>
    <message>
        <source>光量控制区域</source>
        <translation>Light control area</translation>
    </message>
    <message>
        <source>左端</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>px</translation>
    </message>
    <message>
        <source>右端</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>光标设定</source>
        <translation>Set cursors</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>通信失败!</source>
        <translation>Communication failed!</translation>
    </message>
    <message>
        <source>设定值</source>
        <translation>Value</translation>
    </message>
</context>
<context>
    <name>FullViewSettingWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>测量范围</source>
        <translation>Measuring range</translation>
    </message>
    <message>
        <source>Z方向</source>
        <translation>Z direction</translation>
    </message>
    <message>
        <source>FULL</source>
        <translation>FULL</translation>
    </message>
    <message>
        <source>1/2</source>
        <translation>1/2</translation>
    </message>
    <message>
        <source>1/4</source>
        <translation>1/4</translation>
    </message>
    <message>
        <source>1/8</source>
        <translation>1/8</translation>
    </message>
    <message>
        <source> 感光特性</source>
        <translation> Sensitivity</translation>
    </message>
    <message>
        <source>感光灵敏度特性</source>
        <translation>Response</translation>
    </message>
    <message>
        <source>高精度</source>
        <translation>Precision</translation>
    </message>
    <message>
        <source>高动态范围1</source>
        <translation>HDR 1</translation>
    </message>
    <message>
        <source>高动态范围2</source>
        <translation>HDR 2</translation>
    </message>
    <message>
        <source>高动态范围3</source>
        <translation>HDR 3</translation>
    </message>
    <message>
        <source>高动态范围4</source>
        <translation>HDR 4</translation>
    </message>
    <message>
        <source>高动态范围5</source>
        <translation>HDR 5</translation>
    </message>
    <message>
        <source>高动态范围6</source>
        <translation>HDR 6</translation>
    </message>
    <message>
        <source>高动态范围7</source>
        <translation>HDR 7</translation>
    </message>
    <message>
        <source>高动态范围8</source>
        <translation>HDR 8</translation>
    </message>
    <message>
        <source>高动态范围9</source>
        <translation>HDR 9</translation>
    </message>
    <message>
        <source>增益</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>1档</source>
        <translation>Level 1</translation>
    </message>
    <message>
        <source>2档</source>
        <translation>Level 2</translation>
    </message>
    <message>
        <source>3档</source>
        <translation>Level 3</translation>
    </message>
    <message>
        <source>4档</source>
        <translation>Level 4</translation>
    </message>
    <message>
        <source>光量设定</source>
        <translation>Light settings</translation>
    </message>
    <message>
        <source>曝光时间档位</source>
        <translation>Exp. step</translation>
    </message>
    <message>
        <source>曝光时间</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>10us</source>
        <translation>10us</translation>
    </message>
    <message>
        <source>光量控制</source>
        <translation>Light control</translation>
    </message>
    <message>
        <source>MANUAL</source>
        <translation>MANUAL</translation>
    </message>
    <message>
        <source>设定</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>峰值处理</source>
        <translation>Peak processing</translation>
    </message>
    <message>
        <source>峰值检测灵敏度</source>
        <translation>Sensitivity</translation>
    </message>
    <message>
        <source>1(低)</source>
        <translation>1 (low)</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5(默认)</source>
        <translation>5 (def.)</translation>
    </message>
    <message>
        <source>6(高)</source>
        <translation>6 (high)</translation>
    </message>
    <message>
        <source>无效数据补间点数</source>
        <translation>Fill points</translation>
    </message>
    <message>
        <source>透明体检测</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>复数峰值时处理</source>
        <translation>Multiple peaks</translation>
    </message>
    <message>
        <source>选择峰值</source>
        <translation>Select peak</translation>
    </message>
    <message>
        <source>标准(最大峰值)</source>
        <translation>Max peak</translation>
    </message>
    <message>
        <source>NEAR</source>
        <translation>NEAR</translation>
    </message>
    <message>
        <source>FAR</source>
        <translation>FAR</translation>
    </message>
    <message>
        <source>使之转化为无效数据</source>
        <translation>Make invalid</translation>
    </message>
    <message>
        <source>曝光模式</source>
        <translation>Exp. mode</translation>
    </message>
    <message>
        <source>标准模式</source>
        <translation>Single</translation>
    </message>
    <message>
        <source>多次(合成)</source>
        <translation>Multi (merge)</translation>
    </message>
    <message>
        <source>多次(最佳化)</source>
        <translation>Multi (best)</translation>
    </message>
    <message>
        <source>发光次数</source>
        <translation>Exposures</translation>
    </message>
    <message>
        <source>图像屏蔽</source>
        <translation>Image mask</translation>
    </message>
    <message>
        <source>通信失败!</source>
        <translation>Communication failed!</translation>
    </message>
</context>
<context>
    <name>FullViewWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>保存失败!</source>
        <translation>Save failed!</translation>
    </message>
    <message>
        <source>保存日志）</source>
        <translation>Save log</translation>
    </message>
    <message>
        <source>保存日志 (*.dat)</source>
        <translation>Log (*.dat)</translation>
    </message>
</context>
<context>
    <name>HeightView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>没有数据!</source>
        <translation>No data!</translation>
    </message>
    <message>
        <source>保存高度数据(毫米)</source>
        <translation>Save height data (mm)</translation>
    </message>
    <message>
        <source>csv高度数据(毫米) (*.csv);;csv高度数据带行号(毫米) (*.row_csv);;tiff数据 (*.tiff);;pcd点云数据 (*.pcd);;ascii_pcd点云数据 (*.ascii_pcd);;ply点云数据 (*.ply);;ascii_ply点云数据 (*.ascii_ply);;txt点云数据 (*.txt);;txt点云数据-使用点间距 (*.ypitch_txt)</source>
        <translation>CSV height data (mm) (*.csv);;CSV height data with row numbers (mm) (*.row_csv);;TIFF data (*.tiff);;PCD point cloud (*.pcd);;ASCII PCD point cloud (*.ascii_pcd);;PLY point cloud (*.ply);;ASCII PLY point cloud (*.ascii_ply);;TXT point cloud (*.txt);;TXT point cloud, point pitch applied (*.ypitch_txt)</translation>
    </message>
    <message>
        <source>保存失败!</source>
        <translation>Save failed!</translation>
    </message>
    <message>
        <source>Z轴放大</source>
        <translation>Zoom in Z</translation>
    </message>
    <message>
        <source>Z轴缩小</source>
        <translation>Zoom out Z</translation>
    </message>
    <message>
        <source>X轴放大</source>
        <translation>Zoom in X</translation>
    </message>
    <message>
        <source>X轴缩小</source>
        <translation>Zoom out X</translation>
    </message>
    <message>
        <source>重置XZ轴</source>
        <translation>Reset X/Z zoom</translation>
    </message>
    <message>
        <source>横光标</source>
        <translation>Horizontal cursors</translation>
    </message>
    <message>
        <source>隐藏光标</source>
        <translation>Hide cursors</translation>
    </message>
    <message>
        <source>选择双光标</source>
        <translation>Both cursors</translation>
    </message>
    <message>
        <source>导出csv,tiff,pcd,ply</source>
        <translation>Export csv, tiff, pcd, ply</translation>
    </message>
    <message>
        <source>高度范围设置</source>
        <translation>Height range</translation>
    </message>
    <message>
        <source>3d模型</source>
        <translation>3D model</translation>
    </message>
    <message>
        <source>没有开启批处理!</source>
        <translation>Batch mode is off!</translation>
    </message>
</context>
<context>
    <name>HeightViewDialog</name>
    <message>
        <source>高度/灰度图像显示</source>
        <translation>Height/gray image display</translation>
    </message>
    <message>
        <source>3d</source>
        <translation>3D</translation>
    </message>
</context>
<context>
    <name>IOListenForm</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>端子</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>IO输入状态</source>
        <translation>IO input state</translation>
    </message>
    <message>
        <source>Measure Start</source>
        <translation>Meas. Start</translation>
    </message>
    <message>
        <source>Measure Stop</source>
        <translation>Meas. Stop</translation>
    </message>
    <message>
        <source>IN_PIN_A</source>
        <translation>IN_PIN_A</translation>
    </message>
    <message>
        <source>IN_PIN_B</source>
        <translation>IN_PIN_B</translation>
    </message>
    <message>
        <source>IN_PIN_Z</source>
        <translation>IN_PIN_Z</translation>
    </message>
    <message>
        <source>IN_PIN4</source>
        <translation>IN_PIN4</translation>
    </message>
    <message>
        <source>IN_PIN5</source>
        <translation>IN_PIN5</translation>
    </message>
    <message>
        <source>IN_PIN6</source>
        <translation>IN_PIN6</translation>
    </message>
    <message>
        <source>IN_PIN7</source>
        <translation>IN_PIN7</translation>
    </message>
    <message>
        <source>IN_PIN8</source>
        <translation>IN_PIN8</translation>
    </message>
    <message>
        <source>IN_PIN9</source>
        <translation>IN_PIN9</translation>
    </message>
    <message>
        <source>编码器值：</source>
        <translation>Encoder:</translation>
    </message>
    <message>
        <source>编码器值复制到剪切板</source>
        <translation>Copy encoder value</translation>
    </message>
    <message>
        <source>批处理累计次数：</source>
        <translation>Batch count:</translation>
    </message>
    <message>
        <source>清理批处理和编码器的值</source>
        <translation>Clear batch and encoder values</translation>
    </message>
</context>
<context>
    <name>InclineChartForm</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>r</source>
        <translation>r</translation>
    </message>
</context>
<context>
    <name>InclineSetForm</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>轮廓设定 - 设置倾斜补正</source>
        <translation>Profile - Tilt correction</translation>
    </message>
    <message>
        <source>当前补正角度</source>
        <translation>Current angle</translation>
    </message>
    <message>
        <source>deg</source>
        <translation>deg</translation>
    </message>
    <message>
        <source>倾斜计算区域1</source>
        <translation>Tilt area 1</translation>
    </message>
    <message>
        <source>左端</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>光标设定</source>
        <translation>Set cursors</translation>
    </message>
    <message>
        <source>右端</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>倾斜计算区域2</source>
        <translation>Tilt area 2</translation>
    </message>
    <message>
        <source>计算角度</source>
        <translation>Measured angle</translation>
    </message>
    <message>
        <source>补正后角度</source>
        <translation>Corrected angle</translation>
    </message>
    <message>
        <source>计算补正角度</source>
        <translation>Calculate angle</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>轮廓设定 - 设置高度补正</source>
        <translation>Profile - Height correction</translation>
    </message>
    <message>
        <source>当前补正高度</source>
        <translation>Current factor</translation>
    </message>
    <message>
        <source>倍</source>
        <translation>x</translation>
    </message>
    <message>
        <source>高度计算区域1</source>
        <translation>Height area 1</translation>
    </message>
    <message>
        <source>高度计算区域2</source>
        <translation>Height area 2</translation>
    </message>
    <message>
        <source>计算高度</source>
        <translation>Measured height</translation>
    </message>
    <message>
        <source>补正后高度</source>
        <translation>Corrected height</translation>
    </message>
    <message>
        <source>计算补正倍率</source>
        <translation>Calculate factor</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>设置失败!</source>
        <translation>Setting failed!</translation>
    </message>
    <message>
        <source>通信失败!</source>
        <translation>Communication failed!</translation>
    </message>
</context>
<context>
    <name>LightGrayForm</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>MeasurementCommonSettingsDlg</name>
    <message>
        <source>测量公共设定</source>
        <translation>Common measurement settings</translation>
    </message>
    <message>
        <source>传感头信息</source>
        <translation>Sensor head</translation>
    </message>
    <message>
        <source>传感头</source>
        <translation>Head</translation>
    </message>
    <message>
        <source>TR</source>
        <translation>TR</translation>
    </message>
    <message>
        <source>内存设定</source>
        <translation>Memory</translation>
    </message>
    <message>
        <source>内存分配</source>
        <translation>Memory allocation</translation>
    </message>
    <message>
        <source>双缓冲</source>
        <translation>Double buffer</translation>
    </message>
    <message>
        <source>全部区域(覆盖)</source>
        <translation>Whole area (overwrite)</translation>
    </message>
    <message>
        <source>全部区域(不覆盖)</source>
        <translation>Whole area (no overwrite)</translation>
    </message>
    <message>
        <source>设定端子</source>
        <translation>Terminals</translation>
    </message>
    <message>
        <source>最小输入时间</source>
        <translation>Minimum input time</translation>
    </message>
    <message>
        <source>ENCODER最低输入时间</source>
        <translation>Encoder</translation>
    </message>
    <message>
        <source>控制端子最小输入时间</source>
        <translation>Control terminal</translation>
    </message>
    <message>
        <source>50ns</source>
        <translation>50ns</translation>
    </message>
    <message>
        <source>100ns</source>
        <translation>100ns</translation>
    </message>
    <message>
        <source>500ns</source>
        <translation>500ns</translation>
    </message>
    <message>
        <source>1us</source>
        <translation>1us</translation>
    </message>
    <message>
        <source>10us</source>
        <translation>10us</translation>
    </message>
    <message>
        <source>50us</source>
        <translation>50us</translation>
    </message>
    <message>
        <source>100us</source>
        <translation>100us</translation>
    </message>
    <message>
        <source>500us</source>
        <translation>500us</translation>
    </message>
    <message>
        <source>1ms</source>
        <translation>1ms</translation>
    </message>
    <message>
        <source>250μs</source>
        <translation>250μs</translation>
    </message>
    <message>
        <source>500μs</source>
        <translation>500μs</translation>
    </message>
    <message>
        <source>5ms</source>
        <translation>5ms</translation>
    </message>
    <message>
        <source>10ms</source>
        <translation>10ms</translation>
    </message>
    <message>
        <source>20ms</source>
        <translation>20ms</translation>
    </message>
    <message>
        <source>30ms</source>
        <translation>30ms</translation>
    </message>
    <message>
        <source>40ms</source>
        <translation>40ms</translation>
    </message>
    <message>
        <source>50ms</source>
        <translation>50ms</translation>
    </message>
    <message>
        <source>批处理开始信号延时ms</source>
        <translation>Batch start signal delay (ms)</translation>
    </message>
    <message>
        <source>批处理开始延时</source>
        <translation>Batch start delay</translation>
    </message>
    <message>
        <source>批处理开始触发沿</source>
        <translation>Batch start edge</translation>
    </message>
    <message>
        <source>下降沿</source>
        <translation>Falling edge</translation>
    </message>
    <message>
        <source>上升沿</source>
        <translation>Rising edge</translation>
    </message>
    <message>
        <source>批处理结束触发沿</source>
        <translation>Batch end edge</translation>
    </message>
    <message>
        <source>x轴间距mm</source>
        <translation>X pitch (mm)</translation>
    </message>
    <message>
        <source>x轴间距</source>
        <translation>X pitch</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>程序切换</source>
        <translation>Program switch</translation>
    </message>
    <message>
        <source>命令</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>端子</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>功耗</source>
        <translation>Power mode</translation>
    </message>
    <message>
        <source>快速响应模式</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>正常模式</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>通信失败!</source>
        <translation>Communication failed!</translation>
    </message>
    <message>
        <source>获取版本号失败!</source>
        <translation>Could not read the version!</translation>
    </message>
    <message>
        <source>获取功耗失败!</source>
        <translation>Could not read the power mode!</translation>
    </message>
    <message>
        <source>设置功耗失败!</source>
        <translation>Could not set the power mode!</translation>
    </message>
    <message>
        <source>设置失败!</source>
        <translation>Setting failed!</translation>
    </message>
</context>
<context>
    <name>Notice</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
</context>
<context>
    <name>OutLineDeadAngleDlg</name>
    <message>
        <source>显示死角数据的方法</source>
        <translation>Dead-angle data display</translation>
    </message>
    <message>
        <source>显示设定</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>隐藏</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>显示颜色的变更</source>
        <translation>Display colour</translation>
    </message>
    <message>
        <source>不改变</source>
        <translation>Same</translation>
    </message>
    <message>
        <source>改变</source>
        <translation>Changed</translation>
    </message>
    <message>
        <source>补间处理</source>
        <translation>Interpolation</translation>
    </message>
    <message>
        <source>不进行补间</source>
        <translation>None</translation>
    </message>
    <message>
        <source>直线补间</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>垂直补间</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>OutLineSettingAdvanced</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>传感头公共</source>
        <translation>Head common</translation>
    </message>
    <message>
        <source>过滤器处理(X轴)</source>
        <translation>Filter (X axis)</translation>
    </message>
    <message>
        <source>平滑</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>中位数</source>
        <translation>Median</translation>
    </message>
    <message>
        <source>过滤器处理(时间轴)</source>
        <translation>Filter (time axis)</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>无效数据处理(时间轴)</source>
        <translation>Invalid data (time axis)</translation>
    </message>
    <message>
        <source>处理次数</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>恢复次数</source>
        <translation>Recovery count</translation>
    </message>
    <message>
        <source>死角数据处理</source>
        <translation>Dead-angle data</translation>
    </message>
    <message>
        <source>设为无效值</source>
        <translation>Invalid</translation>
    </message>
    <message>
        <source>直线补间</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>垂直补间</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>图像锐化</source>
        <translation>Sharpening</translation>
    </message>
    <message>
        <source>开启锐化</source>
        <translation>Sharpen</translation>
    </message>
    <message>
        <source>传感头详细 </source>
        <translation>Head details </translation>
    </message>
    <message>
        <source>设置补正</source>
        <translation>Correction</translation>
    </message>
    <message>
        <source>设置倾斜补正</source>
        <translation>Tilt correction</translation>
    </message>
    <message>
        <source>deg</source>
        <translation>deg</translation>
    </message>
    <message>
        <source>设定...</source>
        <translation>Set...</translation>
    </message>
    <message>
        <source>设置高度补正</source>
        <translation>Height correction</translation>
    </message>
    <message>
        <source>倍</source>
        <translation>x</translation>
    </message>
    <message>
        <source>轮廓反转</source>
        <translation>Profile flip</translation>
    </message>
    <message>
        <source>左右反转</source>
        <translation>Flip X</translation>
    </message>
    <message>
        <source>上下反转</source>
        <translation>Flip Z</translation>
    </message>
    <message>
        <source>至标准设定</source>
        <translation>To standard settings</translation>
    </message>
    <message>
        <source>平滑处理</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>倾斜补正</source>
        <translation>Tilt correction</translation>
    </message>
    <message>
        <source>通信失败!</source>
        <translation>Communication failed!</translation>
    </message>
</context>
<context>
    <name>OutLineSettingWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>过滤器处理(X轴)</source>
        <translation>Filter (X axis)</translation>
    </message>
    <message>
        <source>平滑</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>过滤器处理(Y轴)</source>
        <translation>Filter (Y axis)</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>轮廓反转</source>
        <translation>Profile flip</translation>
    </message>
    <message>
        <source>左右反转</source>
        <translation>Flip X</translation>
    </message>
    <message>
        <source>上下反转</source>
        <translation>Flip Z</translation>
    </message>
    <message>
        <source>至高级设定</source>
        <translation>To advanced settings</translation>
    </message>
</context>
<context>
    <name>OutlineChartWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>全副图</source>
        <translation>Full image</translation>
    </message>
    <message>
        <source>轮廓</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>高度图</source>
        <translation>Height map</translation>
    </message>
    <message>
        <source>区域图</source>
        <translation>Area chart</translation>
    </message>
    <message>
        <source>Z轴放大</source>
        <translation>Zoom in Z</translation>
    </message>
    <message>
        <source>Z轴缩小</source>
        <translation>Zoom out Z</translation>
    </message>
    <message>
        <source>X轴放大</source>
        <translation>Zoom in X</translation>
    </message>
    <message>
        <source>X轴缩小</source>
        <translation>Zoom out X</translation>
    </message>
    <message>
        <source>重置XZ轴</source>
        <translation>Reset X/Z zoom</translation>
    </message>
    <message>
        <source>纵光标</source>
        <translation>Vertical cursors</translation>
    </message>
    <message>
        <source>横光标</source>
        <translation>Horizontal cursors</translation>
    </message>
    <message>
        <source>隐藏光标</source>
        <translation>Hide cursors</translation>
    </message>
    <message>
        <source>选择双光标</source>
        <translation>Both cursors</translation>
    </message>
    <message>
        <source>导出csv,tiff,pcd,ply</source>
        <translation>Export csv, tiff, pcd, ply</translation>
    </message>
    <message>
        <source>保存轮廓(毫米)）</source>
        <translation>Save profile (mm)</translation>
    </message>
    <message>
        <source>轮廓数据(毫米) (*.csv)</source>
        <translation>Profile data (mm) (*.csv)</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>保存失败!</source>
        <translation>Save failed!</translation>
    </message>
</context>
<context>
    <name>OutlineDialog</name>
    <message>
        <source>轮廓图</source>
        <translation>Profile</translation>
    </message>
</context>
<context>
    <name>QtLineLaserClient</name>
    <message>
        <source>批处理累计次数:%1</source>
        <translation>Batches:%1</translation>
    </message>
    <message>
        <source>当前批处理行数:%1</source>
        <translation>Batch rows:%1</translation>
    </message>
    <message>
        <source>frame:%1</source>
        <translation>frame:%1</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>编码器速度过快</source>
        <translation>Encoder too fast</translation>
    </message>
    <message>
        <source>已连接 %1</source>
        <translation>Connected %1</translation>
    </message>
    <message>
        <source>未连接...</source>
        <translation>Not connected...</translation>
    </message>
    <message>
        <source>请先连接控制器!</source>
        <translation>Please connect to the controller first!</translation>
    </message>
    <message>
        <source>未连接控制器!</source>
        <translation>No controller connected!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>发送命令失败! %1</source>
        <translation>Sending the command failed! %1</translation>
    </message>
    <message>
        <source>获取版本号失败!</source>
        <translation>Could not read the version!</translation>
    </message>
    <message>
        <source>断开控制器连接!</source>
        <translation>Controller disconnected!</translation>
    </message>
</context>
<context>
    <name>QtLineLaserClientClass</name>
    <message>
        <source>实时设定</source>
        <translation>NowSettings</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>file</translation>
    </message>
    <message>
        <source>设定</source>
        <translation>settings</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>View</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>language</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>help</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Corvane_v1.0.0</source>
        <translation>Corvane_v1.0.0</translation>
    </message>
    <message>
        <source>开始监控</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>轮廓</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>高度图</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>3d图</source>
        <translation>3D</translation>
    </message>
    <message>
        <source>3d测量</source>
        <translation>3D measure</translation>
    </message>
    <message>
        <source>选择程序NO.0</source>
        <translation>Program NO.0</translation>
    </message>
    <message>
        <source>选择程序NO.1</source>
        <translation>Program NO.1</translation>
    </message>
    <message>
        <source>选择程序NO.2</source>
        <translation>Program NO.2</translation>
    </message>
    <message>
        <source>选择程序NO.3</source>
        <translation>Program NO.3</translation>
    </message>
    <message>
        <source>选择程序NO.4</source>
        <translation>Program NO.4</translation>
    </message>
    <message>
        <source>选择程序NO.5</source>
        <translation>Program NO.5</translation>
    </message>
    <message>
        <source>选择程序NO.6</source>
        <translation>Program NO.6</translation>
    </message>
    <message>
        <source>选择程序NO.7</source>
        <translation>Program NO.7</translation>
    </message>
    <message>
        <source>输入触发</source>
        <translation>Input trigger</translation>
    </message>
    <message>
        <source>清除缓存</source>
        <translation>Clear buffer</translation>
    </message>
    <message>
        <source>--</source>
        <translation>--</translation>
    </message>
    <message>
        <source>未连接...</source>
        <translation>Not connected...</translation>
    </message>
    <message>
        <source>SDK:0.0.0.0</source>
        <translation>SDK:0.0.0.0</translation>
    </message>
    <message>
        <source>通信</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>english</source>
        <translation>english</translation>
    </message>
    <message>
        <source>输出窗口</source>
        <translation>Output window</translation>
    </message>
    <message>
        <source>轮廓窗口</source>
        <translation>Profile window</translation>
    </message>
    <message>
        <source>高度图窗口</source>
        <translation>Height map window</translation>
    </message>
    <message>
        <source>通信设置</source>
        <translation>Connection settings</translation>
    </message>
    <message>
        <source>QT</source>
        <translation>QT</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>通信修改</source>
        <translation>Change IP</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>RealTimeSettingDlg</name>
    <message>
        <source>实时设定编辑</source>
        <translation>NowSettings editor</translation>
    </message>
    <message>
        <source>触发设定</source>
        <translation>Trigger</translation>
    </message>
    <message>
        <source>拍摄设定</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>轮廓设定</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>测量公共设定</source>
        <translation>Common</translation>
    </message>
    <message>
        <source>端子</source>
        <translation>I/O</translation>
    </message>
    <message>
        <source>No.0 : SettingNo.0</source>
        <translation>No.0 : SettingNo.0</translation>
    </message>
    <message>
        <source>保存文件</source>
        <translation>Save file</translation>
    </message>
    <message>
        <source>高级</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>高级设定</source>
        <translation>Advanced settings</translation>
    </message>
    <message>
        <source>开始批处理</source>
        <translation>Run batch</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>保存到控制器</source>
        <translation>Save to device</translation>
    </message>
    <message>
        <source>批处理设定:OFF</source>
        <translation>Batch:OFF</translation>
    </message>
    <message>
        <source>触发模式:连续触发</source>
        <translation>Trigger mode:Continuous</translation>
    </message>
    <message>
        <source>采样周期:1KH</source>
        <translation>Sampling:1 kHz</translation>
    </message>
    <message>
        <source>--</source>
        <translation>--</translation>
    </message>
    <message>
        <source>save mss</source>
        <translation>Save settings file</translation>
    </message>
    <message>
        <source>mss(*.mss)</source>
        <translation>Settings file (*.mss)</translation>
    </message>
    <message>
        <source>拍摄设定(高级)</source>
        <translation>Imaging (advanced)</translation>
    </message>
    <message>
        <source>轮廓设定(高级)</source>
        <translation>Profile (advanced)</translation>
    </message>
    <message>
        <source>轮廓设定(补正)</source>
        <translation>Profile (correction)</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>保存参数失败!</source>
        <translation>Could not save the settings!</translation>
    </message>
</context>
<context>
    <name>SettingsStatusTexts</name>
    <message>
        <source>批处理设定:ON</source>
        <translation>Batch:ON</translation>
    </message>
    <message>
        <source>批处理设定:OFF</source>
        <translation>Batch:OFF</translation>
    </message>
    <message>
        <source>触发模式:连续触发</source>
        <translation>Trigger mode:Continuous</translation>
    </message>
    <message>
        <source>触发模式:外部触发</source>
        <translation>Trigger mode:External</translation>
    </message>
    <message>
        <source>触发模式:编码器触发</source>
        <translation>Trigger mode:Encoder</translation>
    </message>
    <message>
        <source>采样周期:--</source>
        <translation>Sampling:--</translation>
    </message>
    <message>
        <source>采样周期:%1H</source>
        <translation>Sampling:%1 Hz</translation>
    </message>
    <message>
        <source>采样周期:%1KH</source>
        <translation>Sampling:%1 kHz</translation>
    </message>
    <message>
        <source>批处理时间 %1 ms</source>
        <translation>Batch time %1 ms</translation>
    </message>
</context>
<context>
    <name>SupperSettingsDialog</name>
    <message>
        <source>高级设置</source>
        <translation>Advanced settings</translation>
    </message>
    <message>
        <source>寄存器设置</source>
        <translation>Registers</translation>
    </message>
    <message>
        <source>reg</source>
        <translation>reg</translation>
    </message>
    <message>
        <source>val</source>
        <translation>val</translation>
    </message>
    <message>
        <source>get</source>
        <translation>get</translation>
    </message>
    <message>
        <source>set</source>
        <translation>set</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>开窗</source>
        <translation>Window</translation>
    </message>
</context>
<context>
    <name>TiggerSettingWidget</name>
    <message>
        <source>触发设定</source>
        <translation>Trigger</translation>
    </message>
    <message>
        <source>触发模式</source>
        <translation>Trigger mode</translation>
    </message>
    <message>
        <source>连续触发</source>
        <translation>Continuous</translation>
    </message>
    <message>
        <source>编码器触发</source>
        <translation>Encoder</translation>
    </message>
    <message>
        <source>输入模式</source>
        <translation>Input mode</translation>
    </message>
    <message>
        <source>1相1递增</source>
        <translation>1-phase x1</translation>
    </message>
    <message>
        <source>2相1递增</source>
        <translation>2-phase x1</translation>
    </message>
    <message>
        <source>2相2递增</source>
        <translation>2-phase x2</translation>
    </message>
    <message>
        <source>2相4递增</source>
        <translation>2-phase x4</translation>
    </message>
    <message>
        <source>细化</source>
        <translation>Decimation</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>ON</translation>
    </message>
    <message>
        <source>细化点数</source>
        <translation>Decimation points</translation>
    </message>
    <message>
        <source>高级</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>最大采样周期</source>
        <translation>Max. rate</translation>
    </message>
    <message>
        <source>0.0 帧</source>
        <translation>0.0 fps</translation>
    </message>
    <message>
        <source>最大触发周期</source>
        <translation>Trigger rate</translation>
    </message>
    <message>
        <source>触发间隔</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>不设定</source>
        <translation>None</translation>
    </message>
    <message>
        <source>设定</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>批处理设定</source>
        <translation>Batch</translation>
    </message>
    <message>
        <source>批处理测量</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>批处理点数</source>
        <translation>Batch points</translation>
    </message>
    <message>
        <source>点</source>
        <translation>pts</translation>
    </message>
    <message>
        <source>批处理模式</source>
        <translation>Batch mode</translation>
    </message>
    <message>
        <source>只限轮廓</source>
        <translation>Profile only</translation>
    </message>
    <message>
        <source>轮廓+亮度</source>
        <translation>With luminance</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>轮廓图</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>亮度图</source>
        <translation>Luminance</translation>
    </message>
    <message>
        <source>复数控制器同步</source>
        <translation>Multi-controller sync</translation>
    </message>
    <message>
        <source>同步功能</source>
        <translation>Sync</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>开启</source>
        <translation>On</translation>
    </message>
    <message>
        <source>主机</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>从机</source>
        <translation>Slave</translation>
    </message>
    <message>
        <source>交替</source>
        <translation>Alternate</translation>
    </message>
    <message>
        <source>同步</source>
        <translation>Synchronous</translation>
    </message>
    <message>
        <source>不使用</source>
        <translation>Not used</translation>
    </message>
    <message>
        <source>主从交替-主机模式</source>
        <translation>Alternate - master</translation>
    </message>
    <message>
        <source>主从交替-交替模式</source>
        <translation>Alternate - alternating</translation>
    </message>
    <message>
        <source>主从交替-同主模式</source>
        <translation>Alternate - as master</translation>
    </message>
    <message>
        <source>主从同步-主机模式</source>
        <translation>Synchronous - master</translation>
    </message>
    <message>
        <source>主从同步-从机模式</source>
        <translation>Synchronous - slave</translation>
    </message>
    <message>
        <source>%1 帧(HZ)</source>
        <translation>%1 fps (Hz)</translation>
    </message>
    <message>
        <source>通信失败!</source>
        <translation>Communication failed!</translation>
    </message>
</context>
<context>
    <name>V3DDialog</name>
    <message>
        <source>显示3d轮廓</source>
        <translation>3D profile</translation>
    </message>
</context>
<context>
    <name>VtkDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>3d点云</source>
        <translation>3D point cloud</translation>
    </message>
    <message>
        <source>打开深度图</source>
        <translation>Open depth image</translation>
    </message>
    <message>
        <source>3D显示失败!</source>
        <translation>3D display failed!</translation>
    </message>
</context>
<context>
    <name>WaitLoadingDialog</name>
    <message>
        <source>加载中,请稍候...</source>
        <translation>Loading, please wait...</translation>
    </message>
    <message>
        <source>取消等待</source>
        <translation>Stop waiting</translation>
    </message>
</context>
<context>
    <name>WaitLoadingDialogClass</name>
    <message>
        <source>WaitLoadingDialog</source>
        <translation>WaitLoadingDialog</translation>
    </message>
</context>
<context>
    <name>myqss</name>
    <message>
        <source>轮廓图</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>高度图</source>
        <translation>Height map</translation>
    </message>
</context>
<context>
    <name>qt_dialog</name>
    <message>
        <source>关于qt5.12</source>
        <translation>About Qt 5.12</translation>
    </message>
</context>
<context>
    <name>qt_dialogClass</name>
    <message>
        <source>QT5.9</source>
        <translation>QT5.9</translation>
    </message>
</context>
<context>
    <name>select_vtk_dialg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>模型</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>点云</source>
        <translation>Point cloud</translation>
    </message>
    <message>
        <source>精细</source>
        <translation>Fine</translation>
    </message>
    <message>
        <source>xy轴缩放比例</source>
        <translation>XY scale</translation>
    </message>
    <message>
        <source>Z轴高度倍数</source>
        <translation>Z height factor</translation>
    </message>
    <message>
        <source>Z轴</source>
        <translation>Z axis</translation>
    </message>
    <message>
        <source>优化</source>
        <translation>Optimization</translation>
    </message>
    <message>
        <source>开启优化</source>
        <translation>Optimize</translation>
    </message>
    <message>
        <source>近临点数</source>
        <translation>Neighbours</translation>
    </message>
    <message>
        <source>标准差系数</source>
        <translation>Std. dev. factor</translation>
    </message>
    <message>
        <source>高度容差</source>
        <translation>Height tolerance</translation>
    </message>
    <message>
        <source>最小连续点数</source>
        <translation>Min. connected points</translation>
    </message>
    <message>
        <source>清除半径</source>
        <translation>Clear radius</translation>
    </message>
    <message>
        <source>补间点数</source>
        <translation>Interpolation points</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>D3D渲染模式</source>
        <translation>D3D render mode</translation>
    </message>
</context>
<context>
    <name>version_dialog</name>
    <message>
        <source> 软件版本 v</source>
        <translation> Software version v</translation>
    </message>
</context>
<context>
    <name>version_dialogClass</name>
    <message>
        <source>帮助信息</source>
        <translation>About</translation>
    </message>
</context>
</TS>
