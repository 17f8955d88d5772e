#pragma once

class QDialog;

// Makes an about dialog a fixed-size window whose title bar has only a close button. The size
// is fixed explicitly too, as window systems other than Windows ignore the fixed-size hint.
void makeAboutDialogWindow(QDialog& dialog);
