// The options every program of a sanitizer build starts with, so that a test,
// soak or capture started by hand runs as the test command runs it; the
// environment's *SAN_OPTIONS still override them one by one.
//
// intercept_tls_get_addr=0: the runtime can take a dynamic TLS block of a
// dlopened library (the player, Mesa) for an old glibc layout and crash the
// leak checker's tracer at exit ("Tracer caught signal 11"), failing a run
// that leaked nothing. Nothing here keeps heap pointers only in thread-local
// storage, so the leak check loses nothing by it.
extern "C" {

const char* __asan_default_options() {
  return "detect_leaks=1:abort_on_error=0:strict_init_order=1:intercept_tls_get_addr=0";
}

// Mesa's own allocations, kept until exit.
const char* __lsan_default_options() { return "suppressions=" LSAN_SUPPRESSIONS_FILE ":print_suppressions=0"; }

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
}
