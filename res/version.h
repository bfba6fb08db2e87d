#pragma once
// The one place the version is written; the version resource, the About box and the
// command-line tool's --version all read it. Plain macros, because windres reads this too.

#define LEXIWEAVE_VERSION_MAJOR 1
#define LEXIWEAVE_VERSION_MINOR 2
#define LEXIWEAVE_VERSION_PATCH 1
#define LEXIWEAVE_VERSION_BUILD 0

#define LEXIWEAVE_VERSION_COMMAS 1, 2, 1, 0
#define LEXIWEAVE_VERSION_FULL "1.2.1.0"
#define LEXIWEAVE_VERSION "1.2.1"

// The name line of the About box.
#define LEXIWEAVE_ABOUT_TITLE "Free Lexiweave Version 1.2.1"
