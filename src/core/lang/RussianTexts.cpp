/*
 * Holds the Russian wording of the game, the counterpart of EnglishTexts: each row ties an id to
 * what the player reads. The ids are those of the English table but not in quite the same order,
 * so the two cannot be walked side by side by index. Relabel changes the language while a scene is
 * up and starts from the wording shown, so these texts are the source of a translation as well as
 * its result. SystemLanguage::FromLocaleName answers Russian for an empty name, C or POSIX too, so
 * this table can also serve a system set to no language.
 */
#include "core/lang/RussianTexts.hpp"

namespace kerbside {

// The first call copies the rows into a vector that lives until the program ends, and later calls
// return that same one. Copying a row copies two pointers, not the letters. In UTF-8 a Cyrillic
// letter takes two bytes, so "Назад" is 5 letters but 10 bytes: code that cuts, pads or measures
// these texts must not count a char as a letter. The compiler must also read this source in the
// encoding it is saved in, or the letters come out wrong.
const std::vector<TextEntry>& RussianTexts::Entries() {
    // The wording may move around a numbered part, but each number must mean what it means in
    // English: in shop.confirm {1} is the item and {2} the price. The quotation marks « » belong
    // to the row, so names are passed without them. The camera and quality values are lower-case
    // because they finish a line: "Качество: {1}" with "низкое" reads "Качество: низкое". Those
    // quality words are neuter to agree with "Качество", so they do not suit a noun of another
    // gender. The language names are the same in both tables, so players can find their own
    // whichever is on.
    static const std::vector<TextEntry> entries = {
        // Said on many screens.
        {"common.back", "Назад"},
        {"common.close", "Закрыть"},
        {"common.toMenu", "В меню"},
        {"common.settings", "Настройки"},
        {"common.yes", "Да"},
        {"common.no", "Нет"},
        {"common.earned", "Заработано - {1}"},
        {"common.earnedPrefix", "Заработано - "},

        // The main menu.
        {"menu.title", "KERBSIDE · ТАКСИ"},
        {"menu.play", "Играть"},
        {"menu.exit", "Выход"},
        {"menu.cityWithoutTraffic", "Город без трафика"},
        {"menu.cityWithTraffic", "Город с трафиком"},
        {"menu.otherModes", "Другие режимы"},
        {"menu.trafficWarning", "В городе с трафиком нужен мощный компьютер"},
        {"menu.snakeLine", "{1} · {2} монет за очко"},

        // The city: trips, the hub's buttons and notices.
        {"hub.powerGauge", "Мощность"},
        {"hub.takeOrder", "Взять заказ"},
        {"hub.cancelOrder", "Отменить заказ"},
        {"hub.goToPassenger", "Езжайте к пассажиру"},
        {"hub.deliverPassenger", "Отвезите пассажира"},
        {"hub.powerIncreased", "Мощность автомобиля увеличена!"},
        {"hub.buyCoins", "Купить монеты"},
        {"hub.resetBall", "Вернуть мяч"},
        {"hub.watchVideo", "Смотреть видео: награда ×2"},
        {"hub.information", "Берите заказы, отвозите пассажиров и зарабатывайте монеты.\n"
                            "Чем длиннее поездка, тем больше награда.\n"
                            "За монеты на остановках открываются новые районы города."},
        {"hub.understood", "Понятно"},
        {"hub.manyCars", "Осторожно: здесь много машин!"},

        // The pause menu.
        {"pause.controlType", "Тип управления"},
        {"pause.continue", "Продолжить"},
        {"controls.buttons", "Кнопки"},
        {"controls.wheel", "Руль"},
        {"controls.tilt", "Наклон"},
        {"controls.gas", "ГАЗ"},
        {"controls.brake", "ТОРМОЗ"},
        {"controls.handbrake", "РУЧНИК"},
        {"controls.camera", "Камера"},

        // The shop.
        {"shop.title", "Магазин"},
        {"shop.coinPack1", "15 000 монет"},
        {"shop.coinPack2", "40 000 монет"},
        {"shop.coinPack3", "150 000 монет"},
        {"shop.noAds", "Без рекламы"},
        {"shop.maxPower", "Максимальная мощность"},
        {"shop.privacyPolicy", "Политика конфиденциальности"},
        {"shop.itemWithPrice", "{1}\n{2}"},
        {"shop.confirm", "Купить «{1}» за {2}?"},
        {"shop.confirmWithoutPrice", "Купить «{1}»?"},

        // The stops at the edge of a district.
        {"district.newDistrict", "Новый район! Откройте проезд за монеты:"},
        {"district.notEnoughMoney", "Не хватает монет"},
        {"district.secret", "Там вас ждёт кое-что особенное!"},
        {"district.ballWaits", "Мяч ждёт вас на площади!"},
        {"district.open", "Открыть район"},

        // Adverts.
        {"ads.advert", "Реклама"},
        {"ads.rewardedVideo", "Видео с наградой"},
        {"ads.closeIn", "Закрыть через {1} с"},
        {"ads.watched", "Видео просмотрено — награда ваша"},
        {"ads.watchToTheEnd", "Досмотрите видео до конца, чтобы получить награду"},
        {"ads.skip", "Пропустить"},

        // The snake track.
        {"snake.howToPlay", "Держите газ и рулите в ворота между столбиками, не задевая их"},
        {"snake.over", "Заезд окончен"},
        {"snake.notStarted", "Не успели стартовать"},
        {"snake.scorePrefix", "Очки - "},
        {"snake.recordPrefix", "Рекорд - "},
        {"snake.timeLeftPrefix", "Осталось времени - "},
        {"snake.again", "Заново"},
        {"snake.plain.title", "Змейка"},
        {"snake.plain.about", "Обычная подвеска, без ящиков: для начала"},
        {"snake.low.title", "Змейка: низкая подвеска"},
        {"snake.low.about", "Низкая подвеска: машину подбрасывает"},
        {"snake.veryLow.title", "Змейка: очень низкая подвеска"},
        {"snake.veryLow.about", "Очень низкая подвеска: жёсткая езда"},
        {"snake.boxes.title", "Змейка с ящиками"},
        {"snake.boxes.about", "На трассе ящики: объезжайте их"},
        {"snake.veryLowBoxes.title", "Змейка с ящиками: очень низкая подвеска"},
        {"snake.veryLowBoxes.about", "Очень низкая подвеска и ящики"},

        // The HUD while driving.
        {"hud.toDestination", "До места: {1} м"},
        {"hud.toPassenger", "До пассажира: {1} м"},
        {"hud.turnRight", "→ {1} м"},
        {"hud.turnLeft", "← {1} м"},
        {"hud.turnRightNow", "→"},
        {"hud.turnLeftNow", "←"},
        {"hud.fare", "   Оплата: {1}"},
        {"hud.kmh", "км/ч"},
        {"hud.keyHints", "↑↓ {1}/{2} газ/тормоз   ←→ {3}/{4} руль   {5} ручник   {6} нитро   {7} камера"},
        {"hud.padHints", "{1}/{2} газ/тормоз   Стик руль   {3} ручник   {4} нитро   {5} камера"},
        {"hud.keyMenuHints", "↑↓←→ выбор   Enter нажать   Esc назад"},
        {"hud.padMenuHints", "Крестовина выбор   {1} нажать   {2} назад"},
        {"ghost.gap", "Призрак {1} с"},
        {"hud.notSaving", "Прогресс не будет сохранён"},
        {"hud.notSavingInUse", "Прогресс не будет сохранён: игра уже открыта с этим файлом"},

        // Key names that a keyboard's own labels do not give in the player's language.
        {"key.space", "Пробел"},

        // The settings screen.
        {"settings.masterVolume", "Общая громкость"},
        {"settings.engineVolume", "Двигатель"},
        {"settings.effectsVolume", "Эффекты"},
        {"settings.musicVolume", "Музыка"},
        {"settings.ambienceVolume", "Звуки города"},
        {"settings.padRumble", "Вибрация геймпада"},
        {"settings.steeringSensitivity", "Чувствительность руля"},
        {"settings.renderScale", "Чёткость картинки"},
        {"settings.on", "{1}: да"},
        {"settings.off", "{1}: нет"},
        {"settings.mute", "Без звука"},
        {"settings.frameTime", "Время кадра"},
        {"settings.fullScreen", "Полный экран"},
        {"settings.verticalSync", "Вертикальная синхронизация"},
        {"settings.startCamera", "Камера в начале: {1}"},
        {"settings.camera.behind", "сзади"},
        {"settings.camera.around", "облёт"},
        {"settings.camera.inside", "из салона"},
        {"settings.quality", "Качество: {1}"},
        {"settings.quality.low", "низкое"},
        {"settings.quality.medium", "среднее"},
        {"settings.quality.high", "высокое"},
        {"settings.quality.auto", "авто"},
        {"settings.language", "Язык: {1}"},
        {"language.russian", "Русский"},
        {"language.english", "English"},
        {"settings.snakeGhost", "Призрак лучшего заезда"},
        {"settings.reset", "Сбросить"},
        {"settings.keys", "Клавиши"},

        // The keys' own screen.
        {"keys.throttle", "Газ"},
        {"keys.brake", "Тормоз"},
        {"keys.steerLeft", "Влево"},
        {"keys.steerRight", "Вправо"},
        {"keys.handbrake", "Ручник"},
        {"keys.nitro", "Нитро"},
        {"keys.camera", "Камера"},
        {"keys.pause", "Пауза"},
        {"keys.backOnRoad", "На дорогу"},
        {"stuck.hint", "Застряли? {1} — обратно на дорогу"},
        {"keys.choose", "Выберите действие, чтобы сменить его клавишу или кнопку"},
        {"keys.taken", "Эта клавиша уже занята — нажмите другую (Esc — отмена)"},
        {"keys.pressFor", "Нажмите клавишу для «{1}» (Esc — отмена)"},
        {"keys.pad", "Геймпад"},
        {"keys.padTaken", "Эта кнопка уже занята — нажмите другую ({1} или Esc — отмена)"},
        {"keys.padPressFor", "Нажмите кнопку геймпада для «{1}» ({2} или Esc — отмена)"},
    };
    // A shown text can fit two rows: "Заработано - 50" is common.earned with 50 filled in, or
    // common.earnedPrefix with 50 joined on. Both rows begin alike in each language, so either
    // reading leads to "Earned - 50"; keep such pairs in step, dash and spaces included. The row
    // shop.itemWithPrice is the same in both tables, as it holds only numbered parts and a line
    // break, and its words come wholly from the values.
    return entries;
}

} // namespace kerbside
