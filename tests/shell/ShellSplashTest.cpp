// The splash window: the picture by product code, the progress bar and the
// status line; and the drag picture of a port-table row.

#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "mtSplash.h"
#include "vyCustomComponent.h"

#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

// A form exists only between Show and Hide, so its picture and size are read there, and
// SplashForm() has to be null again after Hide.
TEST(ShellSplash, PictureByProductCode)
{
    // RK and RV share one picture, while an unknown code and a null string both fall back to
    // Default.
    const std::vector<std::pair<QString, TSplashForm::TPicture>> cases = {
        {QStringLiteral("DT"), TSplashForm::TPicture::Distance},
        {QStringLiteral("RK"), TSplashForm::TPicture::Reckoner},
        {QStringLiteral("RV"), TSplashForm::TPicture::Reckoner},
        {QStringLiteral("QB"), TSplashForm::TPicture::QBX},
        {QStringLiteral("HY"), TSplashForm::TPicture::AIS},
        {QStringLiteral("XX"), TSplashForm::TPicture::Default},
        {QString(), TSplashForm::TPicture::Default}};
    for (const auto &[code, picture] : cases) {
        // A new splash for each code keeps one case from passing on what the case before it left
        // behind.
        TmtSplash splash;
        splash.SetProductCode(code);
        splash.Show();
        ASSERT_NE(splash.SplashForm(), nullptr);
        EXPECT_EQ(splash.SplashForm()->Picture(), picture) << code.toStdString();
        EXPECT_EQ(splash.SplashForm()->size(), QSize(420, 222));
        splash.Hide();
        EXPECT_EQ(splash.SplashForm(), nullptr);
    }
    // Picture() compares enum values only; comparing pixels as well shows that two kinds really
    // have different artwork.
    EXPECT_NE(TSplashForm::SplashPicture(TSplashForm::TPicture::Reckoner).toImage(),
              TSplashForm::SplashPicture(TSplashForm::TPicture::Distance).toImage());
}

TEST(ShellSplash, ProgressAndStatus)
{
    TmtSplash splash;
    splash.SetProcessMaxValue(40);
    // No form exists yet, so the splash itself has to remember the position and hand the maximum
    // of 40 to the form that Show makes.
    splash.SetProcessPosition(12);
    EXPECT_EQ(splash.ProcessPosition(), 12);
    splash.SetProductCode(QStringLiteral("DT"));
    splash.Show();
    TSplashForm &form = *splash.SplashForm();
    EXPECT_EQ(form.ProgressBar().maximum(), 40);
    EXPECT_FALSE(form.ProgressBar().isVisible()) << "a position set before Show shows no bar";
    EXPECT_TRUE(form.Initializing().isVisible());
    EXPECT_EQ(form.Initializing().text(), QStringLiteral("Initializing ..."));
    EXPECT_EQ(form.Initializing().pos(), QPoint(221, 76));
    EXPECT_FALSE(form.Title().isVisible());
    SaveScreenshot(form, QStringLiteral("splash"));

    // The first position set while the form is up brings out the bar, which takes the new value 30
    // and not the earlier 12.
    splash.SetProcessPosition(30);
    EXPECT_TRUE(form.ProgressBar().isVisible());
    EXPECT_EQ(form.ProgressBar().value(), 30);
    splash.SetProgressTitle(QStringLiteral("Loading ports"));
    EXPECT_TRUE(form.Title().isVisible());
    // A null status hides the label instead of leaving the old text in place.
    splash.SetProgressStatus(QString());
    EXPECT_FALSE(form.Initializing().isVisible());
}

TEST(ShellSplash, DragPicture)
{
    QLabel control;
    // Without text there is nothing to draw, so the picture is a null pixmap.
    TvyDragObject empty(control, QString());
    EXPECT_TRUE(empty.GetDragImages().isNull());

    TvyDragObject row(control, QStringLiteral("ROTTERDAM"));
    const QPixmap &picture = row.GetDragImages();
    // The row is measured in the control's own font made bold, with 20 pixels added to the width
    // and 16 to the height.
    QFont bold = control.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    EXPECT_EQ(picture.size(),
              QSize(metrics.horizontalAdvance(QStringLiteral("ROTTERDAM")) + 20, metrics.height() + 16));
    // Equal addresses prove that the second call returns the same pixmap; equal sizes would not.
    EXPECT_EQ(&row.GetDragImages(), &picture) << "made once";
    EXPECT_EQ(TvyDragObject::GetDragCursor(true).shape(), Qt::ArrowCursor);
    EXPECT_EQ(TvyDragObject::GetDragCursor(false).shape(), Qt::ForbiddenCursor);

    EXPECT_EQ(TvyHintNoPause().styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, nullptr, nullptr), 0);
}
