// Mbed TLS's features: MD5 for CHAP, and SHA-256 with RSA for the signatures of firmware images.
#pragma once

#define MBEDTLS_BIGNUM_C
#define MBEDTLS_MD5_C
#define MBEDTLS_MD_C
#define MBEDTLS_OID_C
#define MBEDTLS_PKCS1_V15
#define MBEDTLS_RSA_C
#define MBEDTLS_SHA256_C

#include <limits.h>  // the library counts on its configuration for this
