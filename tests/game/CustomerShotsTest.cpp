// Every customer type of the game's file drawn by the game's own customer
// drawing from the packed pictures: one sheet a type, written by
// scripts/shots.sh (to $SHOTS_DIR, else shots/customers under the build
// folder) as <guid>.png, so that they can be looked at as the game draws
// them.  Panels, left to right and top to bottom: waiting with its order,
// reading the menu, happy with the box being wrapped, bored with one heart
// (the orange outline half way), eating, under the mouse, the box closed,
// and gone in a puff leaving its money.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "GameCakesFixture.h"
#include "game/customers/CustomerCatalogue.h"
#include "game/resources/ResourceCatalogue.h"

namespace {

constexpr uint32_t kBackdrop = 0xE8D9C4u;
constexpr int kPanelW = 240, kPanelH = 300;

enum Panel { kWaiting, kMenu, kWrapping, kBored, kEating, kHovered, kWrapped, kPaid, kPanels };
const char* const kPanelNames[kPanels] = {"waiting", "menu", "happy, wrapping", "bored",
                                          "eating",  "hovered", "wrapped", "paid"};

class CustomerShots : public GameCakesTest {
 protected:
  void SetUp() override {
    GameCakesTest::SetUp();
    if (HasFatalFailure()) return;
    // Every cake of the file on offer, as in a fully upgraded kitchen.
    for (size_t t = 0; t < catalogue.cakeTypes.size(); ++t) catalogue.OfferCakeType(static_cast<int>(t));
    for (int i = 0; i < 4; ++i) catalogue.OfferFrost(i);
    for (int i = 0; i < 8; ++i) catalogue.OfferDecoration(i);
    customers.app = app.get();
    ASSERT_TRUE(customers.Load("MainConfig/customers.xml"));
    ASSERT_FALSE(customers.types.empty());
  }

  // A two-layer order (or a decorated two-tier one) of cake type t, as the
  // customers make them.
  std::unique_ptr<Cake> Order(int t, bool twoTiers) {
    auto cake = std::make_unique<Cake>();
    const CakePart base = catalogue.PartImage(t, kLayerBase, 0);
    AddPart(*cake, kLayerBase, base, false);
    AddPart(*cake, kLayerFrost, catalogue.PartImage(t, kLayerFrost, t % 4), false);
    if (twoTiers) {
      AddPart(*cake, kLayerBase, base, true);
      AddPart(*cake, kLayerFrost, catalogue.PartImage(t, kLayerFrost, (t + 1) % 4), true);
      AddPart(*cake, kLayerDecoration, catalogue.PartImage(t, kLayerDecoration, t % 8), true);
    }
    return cake;
  }

  // The resting hearts of the row, as a customer with that many shows them.
  static void Hearts(Customer& c, int n) {
    const HeartAnimation& rest = c.heartsRow.animations[HEART_REST];
    c.heartsRow.entries.clear();
    for (int i = 0; i < n; ++i)
      c.heartsRow.entries.push_back(
          {HEART_REST, rest.image, 0, static_cast<int>(rest.x), static_cast<int>(rest.y), 0.0f});
    c.heartsRow.shown = n;
  }

  // Pixels of the rectangle that differ from the backdrop; and of those, the
  // ones near the colour.
  static int Painted(Zuvi::MemoryImage& sheet, const Zuvi::Rect& r, uint32_t near = 0, int tolerance = -1) {
    const uint32_t* bits = sheet.GetBits();
    int count = 0;
    for (int y = std::max(0, r.mY); y < std::min(sheet.GetHeight(), r.mY + r.mHeight); ++y)
      for (int x = std::max(0, r.mX); x < std::min(sheet.GetWidth(), r.mX + r.mWidth); ++x) {
        const uint32_t p = bits[y * sheet.GetWidth() + x] & 0xFFFFFFu;
        if (p == kBackdrop) continue;
        if (tolerance >= 0) {
          bool close = true;
          for (int shift : {0, 8, 16})
            close = close && std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                      static_cast<int>((near >> shift) & 0xFF)) <= tolerance;
          if (!close) continue;
        }
        ++count;
      }
    return count;
  }

  CustomerCatalogue customers;
};

TEST_F(CustomerShots, SheetOfEveryTypeInEveryState) {
  for (const auto& type : customers.types) {
    SCOPED_TRACE(type->name);
    Zuvi::MemoryImage sheet;
    sheet.Create(4 * kPanelW, 2 * kPanelH);
    Zuvi::Graphics g(&sheet);
    g.SetColor(Zuvi::Color(static_cast<int>(kBackdrop >> 16), (kBackdrop >> 8) & 0xFF, kBackdrop & 0xFF));
    g.FillRect(0, 0, sheet.GetWidth(), sheet.GetHeight());
    g.SetColor(Zuvi::Color::White);

    int orange[kPanels] = {}, pale[kPanels] = {};
    for (int panel = 0; panel < kPanels; ++panel) {
      const int px = (panel % 4) * kPanelW, py = (panel / 4) * kPanelH;
      std::unique_ptr<Customer> c = customers.CreateByGuid(type->id);
      ASSERT_NE(c->images[CUSTOMER_NORMAL].image, nullptr);
      // As on the queue's first place: the bubble 75 right of and 98 above
      // the feet.
      c->x = static_cast<float>(px + 80);
      c->y = static_cast<float>(py + 280);
      c->payment.moneyX = px + 155;
      c->payment.moneyY = py + 182;
      c->order = Order(type->id % 8, panel % 2 == 1);
      c->bubble.cake = c->order.get();
      c->menuTime = 0.0f;
      c->menuGiven = true;
      c->frame = 2;
      Hearts(*c, std::min(c->maxHearts, 3));
      switch (panel) {
        case kMenu:
          c->state = CUSTOMER_MENU;
          c->menuTime = 1.0f;
          break;
        case kWrapping:
        case kWrapped:
          c->state = CUSTOMER_HAPPY;
          c->served = true;
          c->serveCountdown = 1.0f;
          c->bubble.wrapFrame = panel == kWrapping ? 3 : 12;
          break;
        case kBored:
          c->state = CUSTOMER_BORED;
          c->blinkAlpha = 255;  // the halo at the top of its pulse
          Hearts(*c, 1);
          break;
        case kEating:
          c->state = CUSTOMER_EATING;
          break;
        case kHovered:
          c->hovered = true;
          break;
        case kPaid:
          c->served = true;
          c->serveCountdown = -1.0f;
          c->payment.blinkTimer = 0.5f;
          IMAGE_CUST_PUFF_HAPPY->mNumRows = 5;
          c->leaving.image = IMAGE_CUST_PUFF_HAPPY;
          c->leaving.cel = 2;
          c->leaving.x = px + 80 - IMAGE_CUST_PUFF_HAPPY->GetWidth() / 2;
          c->leaving.y = py + 188 - IMAGE_CUST_PUFF_HAPPY->GetHeight() / 10;
          c->leavingActive = true;
          break;
        default:
          break;
      }
      c->Draw(&g);
      g.SetFont(FONT_DEFAULT);
      g.SetColor(Zuvi::Color(90, 56, 37));
      g.DrawString(kPanelNames[panel], px + 8, py + 20);
      g.SetColor(Zuvi::Color::White);

      SCOPED_TRACE(kPanelNames[panel]);
      const Zuvi::Rect sprite(px + 20, py + 96, 120, 184);
      const Zuvi::Rect bubble(px + 101, py + 135, 109, 95);
      const Zuvi::Rect money(px + 156, py + 162, 40, 40);
      const bool circle = panel == kWaiting || panel == kBored || panel == kEating || panel == kHovered;
      // The sprite everywhere but after the puff; the circle only where the
      // order shows; the money once the customer has gone.
      if (panel != kPaid) {
        EXPECT_GT(Painted(sheet, sprite), 120 * 184 / 8);
      } else {
        EXPECT_GT(Painted(sheet, money), 40 * 40 / 2);
      }
      if (panel != kWrapping && panel != kWrapped) {
        EXPECT_EQ(Painted(sheet, bubble) > 109 * 95 / 2, circle);
      }
      const Zuvi::Rect around(sprite.mX - 4, sprite.mY - 4, sprite.mWidth + 8, sprite.mHeight + 8);
      orange[panel] = Painted(sheet, around, 0xE8474Cu, 30);
      pale[panel] = Painted(sheet, around, 0xFFF2A8u, 20);
    }
    // The highlighted customers stand in a halo all round them.
    EXPECT_GT(orange[kBored], orange[kWaiting] + 400);
    EXPECT_GT(pale[kHovered], pale[kWaiting] + 400);
    WriteSheet(sheet, ShotsDir("customers") + "/" + type->guid + ".png");
  }
}

}  // namespace
