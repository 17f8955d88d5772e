<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>ABAreaWidgets</name>
    <message>
        <source>ABAreaWidgets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光标A(Z)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光标A-B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光标A(X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光标B(X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光标B-A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光标B(Z)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光标A(X,Z)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光标B(X,Z)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光标A(X)-B(X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光标A(Z)-B(Z)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChangeProcedureCopyDlg</name>
    <message>
        <source>程序的复制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>源程序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>粘贴到</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChangeProcedureDlg</name>
    <message>
        <source>变更程序No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前的活动程序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择变更的程序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修改程序名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>切换</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No .</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>将重置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定继续吗</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChangeProcedureSetNameDlg</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置失败!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnEditDialog</name>
    <message>
        <source>修改控制器通信IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>掩码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网关</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>刷新</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修改</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修改IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取失败!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修改失败!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修改成功，关闭软件后设置好ip重新连接!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectSetDialog</name>
    <message>
        <source>通信设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址选择</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>断开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下位机版本异常，请升级!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下位机版本不兼容，请联系客服!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取版本号超时，请重新连接!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接失败!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>D3dSetDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高度缩放设定(mm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上限</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下限</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自动调整</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上方优先</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下方优先</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间轴取样（1-15000）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>还原</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高度图像显示设定</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EncoderSupperDialog</name>
    <message>
        <source>编码器高级设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编码器超时（两个信号之间的超时时间）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>超时时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通信失败!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FullViewAutoSearchSettingDialog</name>
    <message>
        <source>优化设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>执行最佳设定搜索</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>搜索时间(标准)：约 70秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连续更新</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FullViewIgnoreSettingWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拍摄设定-图像屏蔽</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>屏蔽区域</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>屏蔽区域的追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请指定屏蔽区域的追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>矩形</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>color: rgb(255, 0, 0);</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>永久保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>还原</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>类型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>形状</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请在图中按住鼠标左键拖拽出图形</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>三角形</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通信失败!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FullViewLightABLineSettingWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光量控制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PB控制-光标设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FB对象范围</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>左端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pixels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>右端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FullViewLightSettingWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光量控制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>激光/曝光控制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AUTO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MANUAL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOCK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>激光控制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上限值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(10-99)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下限值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>曝光范围</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(2-1000us)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光量控制区域</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>左端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pixels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>右端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光标设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通信失败!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设定值</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FullViewSettingWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>测量范围</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Z方向</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FULL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 感光特性</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>感光灵敏度特性</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高精度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高动态范围1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高动态范围2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高动态范围3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高动态范围4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高动态范围5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高动态范围6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高动态范围7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高动态范围8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高动态范围9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>增益</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1档</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2档</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3档</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4档</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光量设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>曝光时间档位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>曝光时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10us</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光量控制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MANUAL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>峰值处理</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>峰值检测灵敏度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1(低)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5(默认)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6(高)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无效数据补间点数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>透明体检测</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复数峰值时处理</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择峰值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标准(最大峰值)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NEAR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FAR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使之转化为无效数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>曝光模式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标准模式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>多次(合成)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>多次(最佳化)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发光次数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图像屏蔽</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通信失败!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FullViewWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存失败!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存日志）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存日志 (*.dat)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HeightView</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有数据!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存高度数据(毫米)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>csv高度数据(毫米) (*.csv);;csv高度数据带行号(毫米) (*.row_csv);;tiff数据 (*.tiff);;pcd点云数据 (*.pcd);;ascii_pcd点云数据 (*.ascii_pcd);;ply点云数据 (*.ply);;ascii_ply点云数据 (*.ascii_ply);;txt点云数据 (*.txt);;txt点云数据-使用点间距 (*.ypitch_txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存失败!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Z轴放大</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Z轴缩小</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X轴放大</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X轴缩小</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重置XZ轴</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>横光标</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>隐藏光标</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择双光标</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出csv,tiff,pcd,ply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高度范围设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3d模型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有开启批处理!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HeightViewDialog</name>
    <message>
        <source>高度/灰度图像显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3d</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IOListenForm</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端子</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IO输入状态</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measure Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measure Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IN_PIN_A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IN_PIN_B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IN_PIN_Z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IN_PIN4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IN_PIN5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IN_PIN6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IN_PIN7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IN_PIN8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IN_PIN9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编码器值：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编码器值复制到剪切板</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>批处理累计次数：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清理批处理和编码器的值</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InclineChartForm</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>r</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InclineSetForm</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>轮廓设定 - 设置倾斜补正</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前补正角度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>deg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>倾斜计算区域1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>左端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光标设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>右端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>倾斜计算区域2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>计算角度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>补正后角度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>计算补正角度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>注册</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>轮廓设定 - 设置高度补正</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前补正高度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>倍</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高度计算区域1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高度计算区域2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>计算高度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>补正后高度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>计算补正倍率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置失败!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通信失败!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LightGrayForm</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MeasurementCommonSettingsDlg</name>
    <message>
        <source>测量公共设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>传感头信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>传感头</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>内存设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>内存分配</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>双缓冲</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部区域(覆盖)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部区域(不覆盖)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设定端子</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最小输入时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ENCODER最低输入时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>控制端子最小输入时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>50ns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>100ns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>500ns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1us</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10us</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>50us</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>100us</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>500us</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>250μs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>500μs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>20ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>30ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>40ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>50ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>批处理开始信号延时ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>批处理开始延时</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>批处理开始触发沿</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下降沿</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上升沿</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>批处理结束触发沿</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>x轴间距mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>x轴间距</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>其他</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序切换</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>命令</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端子</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>功耗</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>快速响应模式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正常模式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通信失败!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>获取版本号失败!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>获取功耗失败!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置功耗失败!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置失败!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Notice</name>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutLineDeadAngleDlg</name>
    <message>
        <source>显示死角数据的方法</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>隐藏</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示颜色的变更</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不改变</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>改变</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>补间处理</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不进行补间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>直线补间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>垂直补间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutLineSettingAdvanced</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>传感头公共</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>过滤器处理(X轴)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平滑</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中位数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>过滤器处理(时间轴)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无效数据处理(时间轴)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>处理次数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>恢复次数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>死角数据处理</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设为无效值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>直线补间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>垂直补间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图像锐化</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开启锐化</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>传感头详细 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置补正</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置倾斜补正</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>deg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设定...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置高度补正</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>倍</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>轮廓反转</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>左右反转</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上下反转</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>至标准设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平滑处理</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>倾斜补正</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通信失败!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutLineSettingWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>过滤器处理(X轴)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平滑</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>过滤器处理(Y轴)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>轮廓反转</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>左右反转</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上下反转</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>至高级设定</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutlineChartWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全副图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>轮廓</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高度图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>区域图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Z轴放大</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Z轴缩小</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X轴放大</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X轴缩小</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重置XZ轴</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>纵光标</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>横光标</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>隐藏光标</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择双光标</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出csv,tiff,pcd,ply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存轮廓(毫米)）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>轮廓数据(毫米) (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存失败!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutlineDialog</name>
    <message>
        <source>轮廓图</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QtLineLaserClient</name>
    <message>
        <source>批处理累计次数:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前批处理行数:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>frame:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>警告</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编码器速度过快</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已连接 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未连接...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先连接控制器!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未连接控制器!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送命令失败! %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>获取版本号失败!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>断开控制器连接!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QtLineLaserClientClass</name>
    <message>
        <source>Corvane_v1.0.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开始监控</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂停</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>实时设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>轮廓</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高度图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3d图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3d测量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择程序NO.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择程序NO.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择程序NO.2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择程序NO.3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择程序NO.4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择程序NO.5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择程序NO.6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择程序NO.7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入触发</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除缓存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未连接...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SDK:0.0.0.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通信</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>语言</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中文</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>english</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输出窗口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>轮廓窗口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高度图窗口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通信设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关于</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通信修改</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>退出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开始</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RealTimeSettingDlg</name>
    <message>
        <source>实时设定编辑</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>触发设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拍摄设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>轮廓设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>测量公共设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端子</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No.0 : SettingNo.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高级</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高级设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开始批处理</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存到控制器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>批处理设定:OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>触发模式:连续触发</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>采样周期:1KH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>save mss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mss(*.mss)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拍摄设定(高级)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>轮廓设定(高级)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>轮廓设定(补正)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存参数失败!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsStatusTexts</name>
    <message>
        <source>批处理设定:ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>批处理设定:OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>触发模式:连续触发</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>触发模式:外部触发</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>触发模式:编码器触发</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>采样周期:--</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>采样周期:%1H</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>采样周期:%1KH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>批处理时间 %1 ms</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SupperSettingsDialog</name>
    <message>
        <source>高级设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>寄存器设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>val</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>get</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开窗</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TiggerSettingWidget</name>
    <message>
        <source>触发设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>触发模式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连续触发</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编码器触发</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入模式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1相1递增</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2相1递增</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2相2递增</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2相4递增</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>细化</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>细化点数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高级</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大采样周期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0.0 帧</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大触发周期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>触发间隔</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>批处理设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>批处理测量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>批处理点数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>点</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>批处理模式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>只限轮廓</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>轮廓+亮度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>轮廓图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>亮度图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复数控制器同步</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>同步功能</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开启</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主机</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>从机</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>交替</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>同步</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不使用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主从交替-主机模式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主从交替-交替模式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主从交替-同主模式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主从同步-主机模式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主从同步-从机模式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 帧(HZ)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通信失败!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>V3DDialog</name>
    <message>
        <source>显示3d轮廓</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VtkDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3d点云</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开深度图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D显示失败!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WaitLoadingDialog</name>
    <message>
        <source>加载中,请稍候...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消等待</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WaitLoadingDialogClass</name>
    <message>
        <source>WaitLoadingDialog</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>myqss</name>
    <message>
        <source>轮廓图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高度图</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qt_dialog</name>
    <message>
        <source>关于qt5.12</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qt_dialogClass</name>
    <message>
        <source>QT5.9</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>select_vtk_dialg</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>点云</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>精细</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>xy轴缩放比例</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Z轴高度倍数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Z轴</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>优化</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开启优化</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>近临点数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标准差系数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高度容差</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最小连续点数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除半径</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>补间点数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D3D渲染模式</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>version_dialog</name>
    <message>
        <source> 软件版本 v</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>version_dialogClass</name>
    <message>
        <source>帮助信息</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
