#pragma once

// Lets the Windows font families named by forms and style sheets ("Microsoft YaHei", "黑体",
// "SimSun-ExtB") resolve to the installed Noto CJK fonts. Call once after creating the
// application object, before any widget.
void substituteWindowsFonts();
