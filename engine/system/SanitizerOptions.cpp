// What the address sanitizer must know about the libraries that a window loads.
#ifdef __SANITIZE_ADDRESS__

/// The GL driver is unloaded with its window, and the leak check then crashes on its stale thread-local blocks.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

/// SDL leaves its connection to the desktop's message bus open.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus\n"
           // libvorbis keeps the setup of a stream that it refuses as damaged.
           "leak:vorbis_info_init\n";
}

#endif
