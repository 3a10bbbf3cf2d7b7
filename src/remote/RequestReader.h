#pragma once

#include "remote/HttpMessage.h"

#include <QByteArray>

namespace sorvane {

/// Reads one request from the bytes received so far on a connection. Any thread.
struct RequestReader {
    /// Larger requests, and larger Content-Length values, are refused.
    static constexpr qsizetype kMaxRequestBytes = 1024 * 1024;

    enum class Result {
        Incomplete, ///< Wait for more bytes.
        Complete,   ///< The request is filled in; later bytes are ignored.
        Malformed,  ///< Its length is not a decimal number, or two lengths disagree: answer 400, run nothing.
        Unframed,   ///< Its body comes in a transfer coding such as chunks: answer 411, run nothing.
        Refused,    ///< Too large: close the connection.
    };

    /// A request line of fewer than two words stays Incomplete for ever, until the peer goes or the server's idle
    /// limit closes it.
    static Result read(const QByteArray& received, HttpRequest& request);
};

} // namespace sorvane
