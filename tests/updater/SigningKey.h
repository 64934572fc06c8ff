#pragma once

// A throw-away key pair of a test, standing in for the maker's: it signs
// files as the maker's build would and hands out its public half in the form
// the installation settings hold.

#include <QByteArray>
#include <QString>

#include <memory>

struct evp_pkey_st;

class SigningKey
{
public:
    enum class Kind { Ed25519, RsaPss };

    explicit SigningKey(Kind AKind = Kind::Ed25519);
    ~SigningKey();
    SigningKey(const SigningKey &) = delete;
    SigningKey &operator=(const SigningKey &) = delete;

    // DER SubjectPublicKeyInfo.
    QByteArray PublicKeyDer() const;
    QByteArray Sign(const QByteArray &AData) const;
    // Writes the detached signature of the file beside it.
    void SignFile(const QString &APath) const;

private:
    Kind FKind;
    evp_pkey_st *FKey = nullptr;
};
