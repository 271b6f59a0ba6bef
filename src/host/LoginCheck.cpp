#include "host/LoginCheck.h"

#include "host/SecretText.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/TZConnection.h"

#include <sodium.h>

#include <QByteArray>

#include <array>
#include <cstring>

namespace ovintra::host {

namespace {

void EnsureSodium() {
    // sodium_init gives a negative value only on failure. The result is kept, so after a failed
    // start each later call throws as well.
    static const int state = sodium_init();
    if (state < 0) throw OvintraError(QStringLiteral("Biblioteka za lozinke ne može da se pokrene."));
}

// The password's bytes, wiped when they go.
class SecretBytes {
public:
    explicit SecretBytes(const QString& text) : bytes_(text.toUtf8()) {}
    ~SecretBytes() { WipeBytes(bytes_); }
    // Not copyable, so the bytes have a single owner that wipes them.
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    const char* data() const { return bytes_.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(bytes_.size()); }

private:
    QByteArray bytes_;
};

}  // namespace

QString HashPassword(const QString& password) {
    EnsureSodium();
    const SecretBytes secret(password);
    // The string written here carries its own salt and cost limits, so verification needs nothing
    // else stored.
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    if (crypto_pwhash_str(hash.data(), secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw OvintraError(QStringLiteral("Lozinka ne može da se zaštiti: nema dovoljno memorije."));
    return QString::fromLatin1(hash.data());
}

bool PasswordMatches(const QString& stored, const QString& password) {
    // The verifier reads a NUL-terminated string of at most STRBYTES.
    const QByteArray text = stored.toLatin1();
    // toLatin1 replaces characters it cannot represent, so the text must survive the trip back
    // unchanged. The size limit is strict to leave room for the closing NUL.
    if (text.isEmpty() || text.size() >= static_cast<qsizetype>(crypto_pwhash_STRBYTES) ||
        QString::fromLatin1(text) != stored || !text.startsWith("$argon2"))
        return false;
    EnsureSodium();
    // Filled with zeros, so the shorter text copied in is already terminated.
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    std::memcpy(hash.data(), text.constData(), static_cast<size_t>(text.size()));
    const SecretBytes secret(password);
    return crypto_pwhash_str_verify(hash.data(), secret.data(), secret.size()) == 0;
}

bool VerifyEmployeeLogin(db::TZConnection& connection, int employeeid, const QString& password) {
    if (employeeid < 1) return false;
    auto cursor =
        connection.OpenCursor(QStringLiteral("SELECT password FROM employeelogin WHERE employeeid = :employeeid"),
                              {{QStringLiteral("employeeid"), employeeid}});
    if (!cursor->Next() || cursor->IsNull(0)) return false;
    const std::string_view stored = cursor->Text(0);
    return PasswordMatches(QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size())), password);
}

int FindEmployeeByCardId(db::TZConnection& connection, const QString& idstring) {
    if (idstring.isEmpty()) return 0;
    auto cursor = connection.OpenCursor(
        QStringLiteral("SELECT employeeid, idstring FROM employeelogin WHERE idstring = :idstring"),
        {{QStringLiteral("idstring"), idstring}});
    // MySQL compares the column without case; the identifier must match exactly.
    while (cursor->Next()) {
        const std::string_view stored = cursor->Text(1);
        if (QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size())) == idstring)
            return static_cast<int>(cursor->Int64(0));
    }
    return 0;
}

}  // namespace ovintra::host
