// Sanitizer builds only. What the system's libraries keep until the process ends is theirs to keep, not a
// leak of ours: every library stays loaded to the end, so what the OpenGL driver holds is still reachable
// when the leaks are counted, and what the session bus library keeps for good is set aside.

extern "C" int dlclose(void*) { return 0; }

// libpqxx 6.4 leaves libpq's answer unfreed when a transaction finds its connection lost (the database
// restarted); what we allocate ourselves is still counted.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:libpqxx-6.4.so\n"; }

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
