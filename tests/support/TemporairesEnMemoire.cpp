// Where a test program's temporary files go. The tests write dossiers,
// archives and settings as the program does, flushing each file and folder
// to the disk: hundreds of flushes a run, thousands for some. On a disk
// busy with other work each flush may wait a second or more, and a test
// that asserts no time at all then outlasts the time it is given. A memory
// file system flushes at once: the temporary files go there when the
// machine has one with room to spare, unless TMPDIR already says where.
// Linked into every test program, so that it holds however the test is
// started.
#include <cstdlib>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr char kDossierEnMemoire[] = "/dev/shm";
constexpr unsigned long long kPlaceMinimale = 1ULL << 30;   // bytes

bool EnMemoireAvecDeLaPlace(const char* dossier)
{
    struct statfs etat {};
    if (::statfs(dossier, &etat) != 0 || etat.f_type != TMPFS_MAGIC)
        return false;
    const unsigned long long libre =
        static_cast<unsigned long long>(etat.f_bavail) * static_cast<unsigned long long>(etat.f_bsize);
    return libre >= kPlaceMinimale && ::access(dossier, W_OK | X_OK) == 0;
}

// Before main: every temporary folder and file the test makes is named
// after TMPDIR.
[[maybe_unused]] const bool kTemporairesEnMemoire = [] {
    const char* impose = std::getenv("TMPDIR");
    if ((impose && *impose) || !EnMemoireAvecDeLaPlace(kDossierEnMemoire))
        return false;
    return ::setenv("TMPDIR", kDossierEnMemoire, 0) == 0;
}();

} // namespace
