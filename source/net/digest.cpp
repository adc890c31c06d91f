/*
 * Computes the MD5 digest of a byte range with mbedtls.
 */
#include "net/digest.h"

#include <mbedtls/md5.h>

Digest Md5Digest(const void* data, size_t length) {
    Digest digest;
    mbedtls_md5_ret(static_cast<const unsigned char*>(data), length, digest.data());
    return digest;
}
