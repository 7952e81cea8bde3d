// Holds the shared precompiled header (see CMakeLists.txt beside it); it has no code of its own.
