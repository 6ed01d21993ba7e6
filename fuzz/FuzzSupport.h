#pragma once
// What the fuzz targets share: the entry point's declaration, a Qt application made once, a
// folder of the process's own for files and the registry, and a reader that cuts one input
// into a few parts.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

// Makes the application (offscreen) and the process's folder on first use; answers the folder.
inline const QString& Setup()
{
    static QString dir = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QTemporaryDir tmp(qEnvironmentVariable("TROVEX_TEST_TMP", QDir::tempPath()) + "/trovex-fuzz-XXXXXX");
        qputenv("TROVEX_TEST_DIR", tmp.path().toUtf8());
        qputenv("TROVEX_REGISTRY", (tmp.path() + "/registry.db").toUtf8());
        qputenv("XDG_CONFIG_HOME", tmp.path().toUtf8());
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
        return tmp.path();
    }();
    return dir;
}

// The input as parts: the first byte is a set of flags, the rest is cut at each NUL byte
// (at most `count` parts; the last one takes the rest, NULs included).
struct Input {
    uint8_t flags = 0;
    std::vector<QByteArray> parts;

    Input(const uint8_t* data, size_t size, size_t count)
    {
        const char* p = reinterpret_cast<const char*>(data);
        const char* end = p + size;
        if (p < end)
            flags = static_cast<uint8_t>(*p++);
        while (parts.size() + 1 < count) {
            const char* nul = p;
            while (nul < end && *nul != '\0')
                ++nul;
            parts.emplace_back(p, nul - p);
            p = nul < end ? nul + 1 : end;
        }
        parts.emplace_back(p, end - p);
    }
    QString Text(size_t i) const { return QString::fromUtf8(parts[i]); }
    bool Flag(int bit) const { return (flags >> bit) & 1; }
};

}  // namespace fuzz
