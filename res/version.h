#pragma once
// The one place the version is written. CMake reads the four numbers below into
// project(VERSION), and from there into the manifest and the package names; the version
// resource, the About box and the command-line tool's --version use the macros. Plain
// macros, because windres reads this too.

#define LEXIWEAVE_VERSION_MAJOR 1
#define LEXIWEAVE_VERSION_MINOR 2
#define LEXIWEAVE_VERSION_PATCH 1
#define LEXIWEAVE_VERSION_BUILD 0

#define LEXIWEAVE_STRINGIFY_(x) #x
#define LEXIWEAVE_STRINGIFY(x) LEXIWEAVE_STRINGIFY_(x)

// "1.2.1", the version users see; "1.2.1.0", the four-part form of the version resource.
#define LEXIWEAVE_VERSION_DOTTED_ \
    LEXIWEAVE_VERSION_MAJOR.LEXIWEAVE_VERSION_MINOR.LEXIWEAVE_VERSION_PATCH
#define LEXIWEAVE_VERSION LEXIWEAVE_STRINGIFY(LEXIWEAVE_VERSION_DOTTED_)
#define LEXIWEAVE_VERSION_FULL LEXIWEAVE_STRINGIFY(LEXIWEAVE_VERSION_DOTTED_.LEXIWEAVE_VERSION_BUILD)
#define LEXIWEAVE_VERSION_COMMAS                                                           \
    LEXIWEAVE_VERSION_MAJOR, LEXIWEAVE_VERSION_MINOR, LEXIWEAVE_VERSION_PATCH, LEXIWEAVE_VERSION_BUILD

// The name line of the About box.
#define LEXIWEAVE_ABOUT_TITLE "Free Lexiweave Version " LEXIWEAVE_VERSION
