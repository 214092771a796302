#pragma once

#include <QByteArray>
#include <QString>

namespace vantora::test {

// Fresh keys made for one test run, so no key ever sits in the repository.

// A new private key on the named curve ("P-256", "P-384", ...) as PKCS #8 PEM text.
QString makeEcKeyPem(const char* curve = "P-256");
// The same key written in the SEC 1 form ("EC PRIVATE KEY").
QString toSec1Pem(const QString& pkcs8Pem);
// True when the raw 64-byte r || s signature over the data verifies with the key's public half.
bool verifiesES256(const QString& privateKeyPem, const QByteArray& data,
                   const QByteArray& rawSignature);

} // namespace vantora::test
