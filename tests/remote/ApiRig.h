/*
 * Gives a test a running server wired to registry, audio, output, recording and compositor
 * objects, so that call() sends a request over a real connection and the test can then check both
 * the reply and the engine state behind it.
 */
#pragma once

#include "audio/AudioEngine.h"
#include "engine/GPUMemoryManager.h"
#include "engine/SceneCompositor.h"
#include "engine/SourceRegistry.h"
#include "engine/gl/OpenGLBackend.h"
#include "output/OutputManager.h"
#include "output/recording/RecordingEngine.h"
#include "remote/HttpServer.h"
#include "support/FakeSource.h"
#include "support/HttpClient.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

namespace sorvane::test {

/// An HTTP server on a free loopback port, over engine objects that never draw.
class ApiRig : public testing::Test {
protected:
    ApiRig()
    {
        server.setEngines(&registry, &audio, &outputs, &recording, &compositor);
        EXPECT_TRUE(server.start(0));
    }

    HttpReply call(const QByteArray& method, const QByteArray& path, const QByteArray& body = {})
    {
        return httpRequest(server.serverPort(), method, path, body);
    }

    std::shared_ptr<FakeSource> add(std::string name, const QImage& picture = {})
    {
        auto source = std::make_shared<FakeSource>(registry.nextId(), std::move(name), picture);
        registry.addSource(source->id(), source);
        return source;
    }

    // Order matters: the later members are built from earlier ones, and the server, declared last,
    // is destroyed first, while the engines it points to still exist.
    SourceRegistry registry;
    OpenGLBackend backend;
    GPUMemoryManager memory{backend};
    SceneCompositor compositor{backend, memory, registry};
    AudioEngine audio{&registry};
    OutputManager outputs;
    ManualTime time;
    RecordingEngine recording{time.source()};
    HttpServer server;
};

} // namespace sorvane::test
