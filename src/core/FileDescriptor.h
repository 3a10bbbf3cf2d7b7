/*
 * Ties one POSIX descriptor to the life of one object. A move hands the number on and leaves -1
 * behind, so two objects never close the same one.
 */
#pragma once

#include <utility>

#include <unistd.h>

namespace sorvane {

/// Owns a file descriptor and closes it.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    ~FileDescriptor() { reset(); }

    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        // Emptying the source first lets an object assigned to itself keep its descriptor open.
        reset(std::exchange(other.m_descriptor, -1));
        return *this;
    }

    /// Negative when there is none.
    int get() const { return m_descriptor; }
    explicit operator bool() const { return m_descriptor >= 0; }

    void reset(int descriptor = -1)
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = descriptor;
    }

private:
    int m_descriptor = -1;
};

} // namespace sorvane
