/* A library of one function, copied under several file names by the exact-name test. */
__attribute__((visibility("default"))) int fareboard_tiny_answer(void) { return 42; }
