#pragma once

class QApplication;

// Makes the application look and speak as the window expects: its name and
// icon, the style that draws the window's group boxes as it was laid out
// for, and Qt's own Czech translation, so that the standard dialogs (the folder
// browser, the buttons of a message box) speak Czech like the window.
// Returns false when the translation is not installed; the dialogs then
// stay in English.
bool SetUpApplication(QApplication& application);
