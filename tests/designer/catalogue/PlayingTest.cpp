/*
 * Plays templates and checks what they show. For the live ones, a local web server gives a canned
 * answer, and the picture of the fed source must come to equal that of a copy with the answer
 * typed in as its default. A last check measures one market figure against the width laid out for
 * it.
 */
#include "designer/catalogue/PremiumCatalogue.h"
#include "designer/runtime/DesignerSource.h"
#include "sources/FrameImage.h"
#include "support/Matchers.h"
#include "support/Wait.h"
#include "support/WebServer.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace sorvane::designer {
namespace {

TEST(PremiumCatalogue, TheLiveTemplatesShowWhatTheirFeedsAnswer)
{
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"live-weather-bug", "GET /v1/forecast?latitude=48.85&longitude=2.35&current_weather=true HTTP",
         R"({"current_weather": {"temperature": 21.5}})", "21.5"},
        {"live-rss-ticker", "GET /titres.rss HTTP",
         "<rss><channel><item><title>A</title></item><item><title>B</title></item></channel></rss>", "A  •  B"},
    };
    for (const auto& [id, request, answer, shown] : cases) {
        SCOPED_TRACE(id);
        test::WebServer server;
        server.body = answer;

        auto live = findPremiumTemplate(id)->build();
        // Only the scheme and the host change. Path and query stay as the template has them, so
        // the server can check the request it receives.
        QUrl address(live->schema.at(0).sourceRef);
        address.setScheme("http");
        address.setAuthority(server.address());
        live->schema[0].sourceRef = address.toString();

        auto initial = live->clone();
        // Without a source the field shows its default value, so the two copies give the picture
        // before the answer and the one after it.
        initial->schema[0].sourceKind = DataSourceKind::None;
        auto answered = initial->clone();
        answered->schema[0].defaultValue = shown;

        DesignerSource fed(1, "Fed", std::move(live));
        DesignerSource waiting(2, "Waiting", std::move(initial));
        DesignerSource expected(3, "Expected", std::move(answered));
        for (DesignerSource* source : {&fed, &expected, &waiting})
            source->start();

        // In step, because a ticker advances with each frame.
        EXPECT_TRUE(test::waitFor([&] {
            const QImage picture = frameView(*fed.acquireFrame());
            // Computed before the return, because behind the && it would be skipped whenever the
            // first comparison fails, and this source would fall behind the others by a frame.
            const bool isInitial = picture == frameView(*waiting.acquireFrame());
            return picture == frameView(*expected.acquireFrame()) && !isInitial;
        }));
        EXPECT_TRUE(server.lastRequest.startsWith(request)) << server.lastRequest.constData();
    }
}

TEST(PremiumCatalogue, TheMarketFiguresFitTheirCardsInTheStandInFont)
{
    const auto document = findPremiumTemplate("finance-markets-pro")->build();
    const std::vector<DesignerObject*> objects = document->allObjects();
    const auto found = std::ranges::find(objects, "DOW JONES val", &DesignerObject::name);
    ASSERT_NE(found, objects.end());

    DesignerObject& figure = **found;
    // Kept before applyAutoSize(), which replaces the width with the one the text needs.
    const double cardWidth = figure.transform.w;
    figure.style.autoWidth = true;
    figure.applyAutoSize();
    EXPECT_LE(figure.transform.w, cardWidth);
}

} // namespace
} // namespace sorvane::designer
