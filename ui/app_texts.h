#pragma once
// The program's own words for the messages of the generic window layer.

// Installs them; the application calls it before its first window.
void UseApplicationTexts();
