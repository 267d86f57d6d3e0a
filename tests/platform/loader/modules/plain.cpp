// An ordinary shared library: no module descriptor.
extern "C" int plainValue() { return 1; }
