// A request as the HTTP port receives it: framing, then a route that reads its body the way every route does.

#include "remote/JsonBody.h"
#include "remote/RequestReader.h"
#include "remote/RouteTable.h"

#include <cstddef>
#include <cstdint>

using namespace sorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const RouteTable routes = [] {
        RouteTable table;
        table.add("POST", "/api/v1/body", [](const HttpRequest& request) {
            const JsonBody body = JsonBody::parse(request.body);
            Json reply = {{"text", body.text("name", "")},
                          {"flag", body.flag("enabled", false)},
                          {"integer", body.integer("index", 0)}};
            if (const auto value = body.requiredFloat("value"))
                reply["value"] = *value;
            if (const auto value = body.requiredUnsigned("id"))
                reply["id"] = *value;
            return HttpResponse::ok(reply);
        });
        return table;
    }();

    const QByteArray received(reinterpret_cast<const char*>(data), qsizetype(size));
    HttpRequest request;
    if (RequestReader::read(received, request) == RequestReader::Result::Complete) {
        HttpRequest body = request;
        body.method = "POST";
        body.path = "/api/v1/body";
        routes.dispatch(request).toBytes();
        routes.dispatch(body).toBytes();
    }
    return 0;
}
