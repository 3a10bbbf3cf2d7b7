/*
 * Sets up a folder, a text file and a FIFO in the current folder, then tells whether anything was
 * written to them.
 */
#include "support/NotFiles.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane::test {
namespace {

constexpr char kNotes[] = "keep me";

} // namespace

NotFiles::NotFiles()
{
    QDir().mkdir("folder");
    QFile notes("notes.txt");
    if (notes.open(QIODevice::WriteOnly))
        notes.write(kNotes);
    mkfifo("fifo", 0600);
    // Without O_NONBLOCK this open would wait for a writer.
    m_fifoReader = open("fifo", O_RDONLY | O_NONBLOCK);
}

NotFiles::~NotFiles()
{
    if (m_fifoReader >= 0)
        close(m_fifoReader);
}

bool NotFiles::untouched() const
{
    char byte = 0;
    QFile notes("notes.txt");
    // An empty FIFO gives 0 without a writer and -1 with one.
    return m_fifoReader >= 0 && read(m_fifoReader, &byte, 1) <= 0 && notes.open(QIODevice::ReadOnly) &&
           notes.readAll() == kNotes;
}

} // namespace sorvane::test
