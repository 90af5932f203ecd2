// Opening data files for reading: only regular files are opened, and a pipe, device or folder
// where one is expected is "not a file" without the open ever waiting.
#include "platform/RegularFile.h"
#include "tests/support/Fifo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A listening Unix socket at path, closed at the end of the test.
struct SocketFile {
    // -1 means there is no socket. The constructor reports failure only this way, so the test
    // checks fd before going on.
    int fd = -1;
    explicit SocketFile(const QString& path)
    {
        // Zeroed first, because the copy below leaves out the NUL that ends the path.
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // Uses >= to keep one byte for that NUL: with the 108 bytes Linux gives sun_path, a name
        // may have up to 107.
        if (name.size() >= qsizetype(sizeof address.sun_path)) return;
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // bind is what creates the socket file at path. If it fails, the descriptor is closed and
        // set back to -1, so the destructor does not close it again.
        if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~SocketFile()
    {
        if (fd >= 0) ::close(fd);
    }
    // A copy would close the same descriptor a second time.
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;
};

TEST(RegularFile, OpensARegularFileAndReadsIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("21.hy3"));
    {
        // The inner block closes the file, which writes out the buffered bytes before they are
        // read back.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("abc");
    }
    QFile file(path);
    const regularfile::OpenResult r = regularfile::openForReading(file);
    ASSERT_EQ(r.outcome, regularfile::Opened::Yes) << r.errorText.toStdString();
    EXPECT_EQ(file.size(), 3);
    // Reading starts at the first byte, so the checks made while opening must not have moved the
    // position.
    EXPECT_EQ(file.readAll(), QByteArray("abc"));
    EXPECT_TRUE(regularfile::isRegularFile(path));
}

TEST(RegularFile, APipeIsNotAFileAndIsNeverWaitedOn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("21.hy3"));
    ASSERT_TRUE(fifo::make(path));
    regularfile::OpenResult r;
    // Starts as true, so the check below passes only if the action really ran and found the file
    // closed.
    bool opened = true;
    // An ordinary open of a pipe for reading waits until someone opens it for writing, and nobody
    // does here. The open therefore runs under endsInTime, whose result is checked as well.
    EXPECT_TRUE(fifo::endsInTime(path, [&] {
        QFile file(path);
        r = regularfile::openForReading(file);
        opened = file.isOpen();
    }));
    EXPECT_EQ(r.outcome, regularfile::Opened::NotAFile);
    EXPECT_EQ(r.errorText, regularfile::notAFileText());
    EXPECT_FALSE(opened);
    EXPECT_FALSE(regularfile::isRegularFile(path));
}

TEST(RegularFile, OtherKindsAreNotFilesAndAMissingFileFails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString device = dir.filePath(QStringLiteral("device.hy3"));
    // The link itself is no device, so the kind must be judged from what it points to.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device)); // a link to a device
    const QString socketPath = dir.filePath(QStringLiteral("socket.hy3"));
    const SocketFile socket(socketPath);
    ASSERT_GE(socket.fd, 0);
    // A wrong kind of file is NotAFile, while a missing file or an empty path is Failed. Whatever
    // the outcome, the file must stay closed and an error text must be given.
    const struct {
        QString path;
        regularfile::Opened outcome;
    } cases[] = {
        {device, regularfile::Opened::NotAFile},
        {socketPath, regularfile::Opened::NotAFile},
        {dir.path(), regularfile::Opened::NotAFile},
        {dir.filePath(QStringLiteral("missing.hy3")), regularfile::Opened::Failed},
        {QString(), regularfile::Opened::Failed},
    };
    for (const auto& c : cases) {
        QFile file(c.path);
        const regularfile::OpenResult r = regularfile::openForReading(file);
        EXPECT_EQ(r.outcome, c.outcome) << c.path.toStdString();
        EXPECT_FALSE(file.isOpen()) << c.path.toStdString();
        EXPECT_FALSE(r.errorText.isEmpty()) << c.path.toStdString();
    }
}

} // namespace
