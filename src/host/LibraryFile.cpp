/*
 * Reads a library's ELF headers as plain file data and returns the first reason found for refusing
 * it, or an empty string. Control runs from the kind of file through the identification bytes,
 * type and architecture to the program header table, the range of each segment and the section
 * table. The order matters: the wider header fields mean something only after the class and byte
 * order are known to match the native structures they were read into.
 */
#include "host/LibraryFile.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

namespace ovintra::host {

namespace {

using Header = ElfW(Ehdr);
using Segment = ElfW(Phdr);

constexpr unsigned char NativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char NativeByteOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// The architecture of the running code, from the header of the library this
// function is in (the loader maps every object's header at its base); EM_NONE
// when it cannot be seen, and then the architecture is left to the loader.
ElfW(Half) NativeMachine() {
    static const ElfW(Half) machine = [] {
        // dladdr finds the loaded object that contains the given address, and dli_fbase is where
        // that object starts in memory. The magic number is compared before the header there is
        // believed.
        Dl_info self{};
        if (dladdr(reinterpret_cast<void*>(&LibraryFileProblem), &self) == 0 || !self.dli_fbase)
            return static_cast<ElfW(Half)>(EM_NONE);
        const auto* header = static_cast<const Header*>(self.dli_fbase);
        return std::memcmp(header->e_ident, ELFMAG, SELFMAG) == 0 ? header->e_machine
                                                                  : static_cast<ElfW(Half)>(EM_NONE);
    }();
    return machine;
}

QString Unloadable(const QString& why) { return QStringLiteral("nije biblioteka koja se može učitati (%1).").arg(why); }

// `end` is the offset just past the last byte needed, so it is also the smallest file size that
// would do.
QString Incomplete(const QString& what, quint64 end, quint64 size) {
    return QStringLiteral("datoteka nije cela: %1 seže do bajta %2, a datoteka ima %3 bajtova (skraćena kopija?).")
        .arg(what)
        .arg(end)
        .arg(size);
}

// Whether [offset, offset + length) lies inside a file of `size` bytes, without overflow.
bool Inside(quint64 offset, quint64 length, quint64 size) { return offset <= size && length <= size - offset; }

}  // namespace

QString LibraryFileProblem(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return QStringLiteral("datoteka ne postoji.");
    if (!info.isFile()) return Unloadable(QStringLiteral("nije obična datoteka"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Unloadable(QStringLiteral("ne može da se pročita: ") + file.errorString());
    const quint64 size = static_cast<quint64>(file.size());

    Header header{};
    // A file shorter than the header gives a short read and gets the same answer as one with a
    // wrong magic number.
    if (file.read(reinterpret_cast<char*>(&header), sizeof header) != static_cast<qint64>(sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return Unloadable(QStringLiteral("nije ELF datoteka"));
    if (header.e_ident[EI_CLASS] != NativeClass)
        return Unloadable(QStringLiteral("napravljena je za %1-bitni sistem, a ovaj je %2-bitni")
                              .arg(header.e_ident[EI_CLASS] == ELFCLASS32 ? 32 : 64)
                              .arg(NativeClass == ELFCLASS32 ? 32 : 64));
    if (header.e_ident[EI_DATA] != NativeByteOrder || header.e_ident[EI_VERSION] != EV_CURRENT)
        return Unloadable(QStringLiteral("napravljena je za drugačiji računar"));
    if (header.e_type != ET_DYN) return Unloadable(QStringLiteral("nije deljena biblioteka"));
    if (NativeMachine() != EM_NONE && header.e_machine != NativeMachine())
        return Unloadable(QStringLiteral("napravljena je za drugu arhitekturu procesora (%1, a ovaj računar je %2)")
                              .arg(header.e_machine)
                              .arg(NativeMachine()));
    // The loop below reads entries of exactly sizeof(Segment), so with another entry size every
    // entry after the first would be read from the wrong place. PN_XNUM marks a count too large
    // for this field, with the real one stored elsewhere; it is refused like an empty table.
    if (header.e_phentsize != sizeof(Segment) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
        return Unloadable(QStringLiteral("nema ispravnu tabelu segmenata"));

    // The count is widened to 64 bits before multiplying, so the product cannot overflow. In a
    // 64-bit file, 9 entries of 56 bytes make 504; a table at offset 64 then ends at 568.
    const quint64 tableLength = quint64{header.e_phnum} * sizeof(Segment);
    if (!Inside(header.e_phoff, tableLength, size))
        return Incomplete(QStringLiteral("tabela segmenata"), header.e_phoff + tableLength, size);
    if (!file.seek(static_cast<qint64>(header.e_phoff))) return Unloadable(file.errorString());
    bool loadable = false;
    bool dynamic = false;
    for (int i = 0; i < header.e_phnum; ++i) {
        Segment segment{};
        if (file.read(reinterpret_cast<char*>(&segment), sizeof segment) != static_cast<qint64>(sizeof segment))
            return Unloadable(file.errorString());
        loadable = loadable || segment.p_type == PT_LOAD;
        dynamic = dynamic || segment.p_type == PT_DYNAMIC;
        // The size in the file counts here, not the size in memory, because a segment's memory
        // beyond its file bytes is filled with zeros. A segment at offset 4096 with 1000 file
        // bytes needs a file of at least 5096 bytes.
        if (!Inside(segment.p_offset, segment.p_filesz, size))
            return Incomplete(QStringLiteral("segment %1").arg(i + 1), segment.p_offset + segment.p_filesz, size);
    }
    // A shared library needs both kinds: PT_LOAD says what to map, and PT_DYNAMIC leads the loader
    // to symbols and dependencies.
    if (!loadable || !dynamic) return Unloadable(QStringLiteral("nema segmente deljene biblioteke"));
    // The loader does not read the section table, but a file cut before it is not the file that was built.
    const quint64 sectionsLength = quint64{header.e_shnum} * header.e_shentsize;
    // An offset of zero means that the file has no section table, which is allowed.
    if (header.e_shoff != 0 && !Inside(header.e_shoff, sectionsLength, size))
        return Incomplete(QStringLiteral("tabela sekcija"), header.e_shoff + sectionsLength, size);
    return {};
}

}  // namespace ovintra::host
