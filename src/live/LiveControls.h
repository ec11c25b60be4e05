#pragma once

class QWidget;

// Controls every live screen has by name, driven alike.

// Hides the page buttons imgPage_p and imgOn_p of every page, then shows imgPage_p (and hides
// the empty look imgNoPage_p) of every page that holds a camera. Missing controls are passed
// over, so screens without the empty looks use it too.
void ResetPageButtons(QWidget* form);
// Releases the browser views of the form: "ie" for n = 1, otherwise "ie_0" to "ie_(n-1)".
void QuitBrowsers(QWidget* form, int n);
