#include "app/AccessibleNames.h"

#include "platform/text/Cp1251.h"
#include "state/Controls.h"

using text::operator""_cp1251;

void DescribeMainWindow(gui::Gui& gui) {
    using gui::AccessibleRole;
    gui.SetAccessibleName(ui::SearchBox, "Поисковый запрос"_cp1251);
    gui.SetAccessibleName(ui::SearchButton, "Поиск"_cp1251);
    gui.SetAccessibleName(ui::LocalButton, "Локал"_cp1251);
    gui.SetAccessibleName(ui::RadioButton, "Радио"_cp1251);
    gui.SetAccessibleName(ui::TrackList, "Список"_cp1251);

    // The refresh renames the button with the pause state and fills in the
    // values; these hold until its first tick.
    gui.SetAccessibleRole(ui::PlayPauseButton, AccessibleRole::Button);
    gui.SetAccessibleName(ui::PlayPauseButton, "Пауза"_cp1251);
    gui.SetAccessibleRole(ui::SeekBar, AccessibleRole::Slider);
    gui.SetAccessibleName(ui::SeekBar, "Позиция"_cp1251);
    gui.SetAccessibleRole(ui::VolumeSlider, AccessibleRole::Slider);
    gui.SetAccessibleName(ui::VolumeSlider, "Громкость"_cp1251);
    gui.SetAccessibleRole(ui::TimeDisplay, AccessibleRole::StaticText);
    gui.SetAccessibleName(ui::TimeDisplay, "0:00");
    // 86 moving bars would only be noise to a listener.
    for (int i = 0; i < ui::SpectrumBarCount; ++i)
        gui.SetAccessibleRole(ui::SpectrumBars + i, AccessibleRole::Decoration);
}

void DescribeDownloadWindow(gui::Gui& gui) {
    // The labels announce their own texts, which the download changes.
    gui.SetAccessibleName(ui::DownloadProgress, "Ход загрузки"_cp1251);
    gui.SetAccessibleName(ui::DownloadButton, "Скачать"_cp1251);
}
