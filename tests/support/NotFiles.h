#pragma once

#include <QByteArrayList>

namespace sorvane::test {

/// Places in the working folder that look like file names but are no new or regular file of an output's kind: a FIFO,
/// a folder, a text file, and the null device. While it lives, the FIFO has a reader that never blocks its writer.
class NotFiles {
public:
    NotFiles();
    ~NotFiles();
    NotFiles(const NotFiles&) = delete;
    NotFiles& operator=(const NotFiles&) = delete;

    /// Each as a plain path; the text file also as a "file:" URL.
    static QByteArrayList paths() { return {"fifo", "folder", "notes.txt", "file:notes.txt", "/dev/null"}; }

    /// Nothing came out of the FIFO and the text file holds what it held.
    bool untouched() const;

private:
    int m_fifoReader = -1;
};

} // namespace sorvane::test
