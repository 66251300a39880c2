// What the compiler's mathematical library and libpng need beside it.
namespace {

int errorNumber;

}  // namespace

extern "C" {

int* _errno() { return &errorNumber; }
int* (*__imp__errno)() = _errno;

/// A domain or range error just gives its NaN or infinity.
void __mingw_raise_matherr(int, const char*, double, double, double) {}

/// Plain decimals, which is all that the chunks of a PNG hold.
double atof(const char* text) {
    const bool negative = *text == '-';
    if (negative || *text == '+') ++text;
    double value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + (*text - '0');
    if (*text == '.') {
        for (double weight = 0.1; *++text >= '0' && *text <= '9'; weight /= 10) value += weight * (*text - '0');
    }
    return negative ? -value : value;
}

}  // extern "C"
