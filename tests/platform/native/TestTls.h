/*
 * Generates a P-256 key and a matching X.509 certificate in memory and hands both out as OpenSSL
 * pointers for a TLS server. The certificate, without the key, goes to a PEM file on first
 * request. One object owns the key, the certificate and the file and gives up all three in its
 * destructor, so copying is disabled.
 */
#pragma once
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace testtls {

// A throwaway self-signed certificate for 127.0.0.1 (its own CA), made at test time. pemFile()
// writes it where an HTTP client can be told to trust it.
class SelfSigned {
  public:
    SelfSigned() {
        key_ = EVP_EC_gen("P-256");
        cert_ = X509_new();
        // X.509 versions count from zero: 2 means v3, the version that allows extensions.
        X509_set_version(cert_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        // The start lies 60 seconds back so the certificate is already valid on first use.
        X509_gmtime_adj(X509_getm_notBefore(cert_), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // The name is copied here, so its CN entry has to be added first.
        X509_set_issuer_name(cert_, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert_, cert_, nullptr, nullptr, 0);
        // A client that connects by address matches the IP entry, not the CN; CA:TRUE lets the
        // certificate vouch for itself.
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            X509_add_ext(cert_, ext, -1);
            X509_EXTENSION_free(ext);
        }
        // Signing comes last because the signature covers every field and extension set above.
        X509_sign(cert_, key_, EVP_sha256());
    }
    ~SelfSigned() {
        if (!pem_.empty()) std::filesystem::remove(pem_);
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    SelfSigned(const SelfSigned&) = delete;
    SelfSigned& operator=(const SelfSigned&) = delete;

    X509* cert() const { return cert_; }
    EVP_PKEY* key() const { return key_; }
    const std::string& pemFile() {
        if (pem_.empty()) {
            pem_ = (std::filesystem::temp_directory_path() /
                    ("test-ca-" + std::to_string(::getpid()) + "-" +
                     std::to_string(reinterpret_cast<uintptr_t>(this)) + ".pem"))
                       .string();
            FILE* f = std::fopen(pem_.c_str(), "w");
            PEM_write_X509(f, cert_);
            std::fclose(f);
        }
        return pem_;
    }

  private:
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    std::string pem_;
};

}  // namespace testtls
