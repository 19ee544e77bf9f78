// A small library that the optional-library tests load from a folder of their own.
extern "C" int kq_optional_probe() {
    return 42;
}
