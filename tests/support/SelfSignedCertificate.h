/*
 * Runs openssl once to write a key and certificate into a temporary folder that the path functions
 * share. Those functions only build names, so MakeCertificate must have succeeded before anything
 * opens the files.
 */
#pragma once

// A throw-away self-signed certificate for 127.0.0.1 alone, made once per
// test program with openssl into a temporary folder.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <stdexcept>
#include <string>

inline QTemporaryDir &CertificateFolder()
{
    // Created on the first call and removed with its files when the program ends. As a static of
    // an inline function it is one folder for all sources that include this header.
    static QTemporaryDir folder;
    return folder;
}

inline QString CertificateFile()
{
    return CertificateFolder().filePath(QStringLiteral("cert.pem"));
}

inline QString KeyFile()
{
    return CertificateFolder().filePath(QStringLiteral("key.pem"));
}

// Throws std::runtime_error when openssl makes none.
inline void MakeCertificate()
{
    // The arguments go straight to the program without a shell, so they need no quoting. The key
    // is left unencrypted so a server can load it without a passphrase, and the address is also
    // given as a subjectAltName because clients check an IP address there.
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), KeyFile(),
                   QStringLiteral("-out"), CertificateFile()});
    // The wait also fails when openssl cannot be started or takes over ten seconds; the error text
    // may then be empty.
    if (!openssl.waitForFinished(10000) || openssl.exitCode() != 0)
        throw std::runtime_error("openssl makes no certificate: " + openssl.readAllStandardError().toStdString());
}
