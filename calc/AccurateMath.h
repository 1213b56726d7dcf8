#pragma once
// The math functions behind the calculator's functions and "^". They come from musl's libm,
// cross-built from Debian's source package (cmake/Dependencies.cmake renames them so they
// cannot clash with the runtime's): full argument reduction for every double and results
// within one unit in the last place. The i686 mingw runtime's sin and cos are the x87
// instructions, whose reduction by a 66-bit pi loses every digit for large arguments.

extern "C" {
double lumoro_libm_sin(double x);
double lumoro_libm_cos(double x);
double lumoro_libm_tan(double x);
double lumoro_libm_asin(double x);
double lumoro_libm_acos(double x);
double lumoro_libm_atan(double x);
double lumoro_libm_log(double x);
double lumoro_libm_log10(double x);
double lumoro_libm_pow(double x, double y);
double lumoro_libm_sqrt(double x);
double lumoro_libm_floor(double x);
}
