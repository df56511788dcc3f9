#include "kit/theme/palettes/studio_palette.h"

namespace mofan {

namespace {

QColor alpha(QColor colour, double opacity)
{
    colour.setAlphaF(float(opacity));
    return colour;
}

StudioPalette shared(bool dark)
{
    StudioPalette p;
    p.isDark = dark;
    p.letterAvatar = {QColor(0xFF6F42C1), QColor(0xFFD73A49), QColor(0xFF28A745), QColor(0xFF0366D6),
                      QColor(0xFFF39C12), QColor(0xFFE74C3C), QColor(0xFF3498DB), QColor(0xFF2ECC71),
                      QColor(0xFF9B59B6), QColor(0xFF34495E), QColor(0xFFE67E22), QColor(0xFF95A5A6),
                      QColor(0xFFF1C40F), QColor(0xFF2C3E50)};
    p.accent = QColor(0xFF007AFF);
    p.accentDeep = QColor(0xFF5856D6);
    p.onAccent = QColor(0xFFFFFFFF);
    p.success = QColor(0xFF30D158);
    p.collaboration = QColor(0xFF10B981);
    p.memberStatus = {QColor(0xFF2196F3), QColor(0xFF4CAF50), QColor(0xFF9E9E9E)};
    p.shadow = QColor(0xFF000000);
    p.studioStatus = {QColor(0xFF32D74B), QColor(0xFFFF9F0A), QColor(0xFF8E8E93)};
    p.guideBlue = QColor(0xFF2563EB);
    return p;
}

StudioPalette makeLight()
{
    StudioPalette p = shared(false);
    p.warning = QColor(0xFFFF9500);
    p.neutral = QColor(0xFF86868B);
    p.danger = QColor(0xFFFF3B30);
    p.ground = QColor(0xFFF5F5F7);
    p.card = QColor(0xFFFFFFFF);
    p.cardRaised = QColor(0xFFF2F2F7);
    p.border = alpha(QColor(0xFF000000), 0.08);
    p.text = QColor(0xFF1D1D1F);
    p.secondaryText = QColor(0xFF6E6E73);
    p.tertiaryText = QColor(0xFF8E8E93);
    p.hoverFill = alpha(QColor(0xFF000000), 0.08);
    p.confirmBarrier = alpha(QColor(0xFF000000), 0.4);
    p.guideDotIdle = QColor(0xFFC7D2FE);
    p.listGround = QColor(0xFFFFFFFF);
    p.studioCard = QColor(0xFFFCFCFC);
    p.studioCardHover = QColor(0xFFFFFFFF);
    p.guideBackdropFrom = alpha(QColor(0xFFE2E8F0), 0.13);
    p.guideBackdropTo = alpha(QColor(0xFFF1F5F9), 0.07);
    p.guideCardFrom = alpha(QColor(0xFFFFFFFF), 0.96);
    p.guideCardTo = alpha(QColor(0xFFEFF6FF), 0.94);
    p.guideFrame = QColor(0xFFF1F5F9);
    p.guideTitleFrom = QColor(0xFF2563EB);
    p.guideTitleTo = QColor(0xFF7C3AED);
    return p;
}

StudioPalette makeDark()
{
    StudioPalette p = shared(true);
    p.warning = QColor(0xFFFF9F0A);
    p.neutral = QColor(0xFFEBEBF5);
    p.danger = QColor(0xFFFF453A);
    p.ground = QColor(0xFF0B0B0F);
    p.card = QColor(0xFF1C1C1E);
    p.cardRaised = QColor(0xFF2C2C2E);
    p.border = alpha(QColor(0xFFFFFFFF), 0.10);
    p.text = QColor(0xFFF5F5F7);
    p.secondaryText = alpha(QColor(0xFFEBEBF5), 0.6);
    p.tertiaryText = QColor(0xFF8E8E93);
    p.hoverFill = alpha(QColor(0xFFFFFFFF), 0.12);
    p.confirmBarrier = alpha(QColor(0xFF000000), 0.6);
    p.guideDotIdle = alpha(QColor(0xFFFFFFFF), 0.25);
    p.listGround = QColor(0xFF2C2C2E);
    p.studioCard = QColor(0xFF3A3A3C);
    p.studioCardHover = QColor(0xFF48484A);
    p.guideBackdropFrom = alpha(QColor(0xFF0B1120), 0.8);
    p.guideBackdropTo = alpha(QColor(0xFF111827), 0.8);
    p.guideCardFrom = alpha(QColor(0xFF1E293B), 0.96);
    p.guideCardTo = alpha(QColor(0xFF0F172A), 0.96);
    p.guideFrame = QColor(0xFF1E293B);
    p.guideTitleFrom = QColor(0xFF60A5FA);
    p.guideTitleTo = QColor(0xFFC084FC);
    return p;
}

} // namespace

const StudioPalette& StudioPalette::light()
{
    static const StudioPalette palette = makeLight();
    return palette;
}

const StudioPalette& StudioPalette::dark()
{
    static const StudioPalette palette = makeDark();
    return palette;
}

} // namespace mofan
