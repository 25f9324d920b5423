// Sanitizer builds only. What the system's libraries keep until the process ends is theirs to keep, not a
// leak of ours: every library stays loaded to the end, so what the OpenGL driver holds is still reachable
// when the leaks are counted, and what the session bus library keeps for good is set aside.

extern "C" int dlclose(void*) { return 0; }

extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
