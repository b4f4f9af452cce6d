<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Generators</name>
    <message>
        <source>X (слева направо)</source>
        <translation>X (left to right)</translation>
    </message>
    <message>
        <source>Y (сзади вперёд)</source>
        <translation>Y (back to front)</translation>
    </message>
    <message>
        <source>Z (сверху вниз)</source>
        <translation>Z (top to bottom)</translation>
    </message>
    <message>
        <source>Туда и обратно</source>
        <translation>There and back</translation>
    </message>
    <message>
        <source>В одну сторону</source>
        <translation>One way</translation>
    </message>
    <message>
        <source>Из угла</source>
        <translation>From a corner</translation>
    </message>
    <message>
        <source>Из центра</source>
        <translation>From the centre</translation>
    </message>
    <message>
        <source>Рост</source>
        <translation>Growing</translation>
    </message>
    <message>
        <source>Сжатие</source>
        <translation>Shrinking</translation>
    </message>
    <message>
        <source>Рост и сжатие</source>
        <translation>Growing and shrinking</translation>
    </message>
    <message>
        <source>Только рёбра</source>
        <translation>Edges only</translation>
    </message>
    <message>
        <source>Сплошной</source>
        <translation>Solid</translation>
    </message>
    <message>
        <source>По часовой стрелке</source>
        <translation>Clockwise</translation>
    </message>
    <message>
        <source>Против часовой стрелки</source>
        <translation>Anticlockwise</translation>
    </message>
    <message>
        <source>По боковым граням</source>
        <translation>Along the side faces</translation>
    </message>
    <message>
        <source>Сквозь куб</source>
        <translation>Through the cube</translation>
    </message>
    <message>
        <source>Зерно случайности</source>
        <translation>Random seed</translation>
    </message>
    <message>
        <source>Повторов</source>
        <translation>Repeats</translation>
    </message>
    <message>
        <source>Ось</source>
        <translation>Axis</translation>
    </message>
    <message>
        <source>Ход</source>
        <translation>Motion</translation>
    </message>
    <message>
        <source>Кадров</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>Капель за кадр</source>
        <translation>Drops per frame</translation>
    </message>
    <message>
        <source>Светодиодов в кадре</source>
        <translation>LEDs per frame</translation>
    </message>
    <message>
        <source>Откуда</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Движение</source>
        <translation>Movement</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>Look</translation>
    </message>
    <message>
        <source>Направление (вид сверху)</source>
        <translation>Direction (seen from above)</translation>
    </message>
    <message>
        <source>Оборотов</source>
        <translation>Turns</translation>
    </message>
    <message>
        <source>Текст</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Путь</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>Бегущая плоскость</source>
        <translation>Moving Plane</translation>
    </message>
    <message>
        <source>Дождь</source>
        <translation>Rain</translation>
    </message>
    <message>
        <source>Искры</source>
        <translation>Sparkles</translation>
    </message>
    <message>
        <source>Растущий куб</source>
        <translation>Growing Cube</translation>
    </message>
    <message>
        <source>Вращение плоскости</source>
        <translation>Spinning Plane</translation>
    </message>
    <message>
        <source>Бегущая строка</source>
        <translation>Scrolling Text</translation>
    </message>
</context>
<context>
    <name>Preview</name>
    <message>
        <source>Esc или правая кнопка — выход</source>
        <translation>Esc or the right button: exit</translation>
    </message>
    <message>
        <source>3D Просмотр</source>
        <translation>3D Preview</translation>
    </message>
    <message>
        <source>В библиотеке 3D-движка %1 нет функций: %2.
3D просмотр не запущен.</source>
        <translation>The 3D engine library %1 lacks the functions: %2.
The 3D preview has not started.</translation>
    </message>
</context>
<context>
    <name>Transforms</name>
    <message>
        <source>Сдвинуть вправо</source>
        <translation>Shift Right</translation>
    </message>
    <message>
        <source>Сдвинуть влево</source>
        <translation>Shift Left</translation>
    </message>
    <message>
        <source>Сдвинуть вперёд</source>
        <translation>Shift Forward</translation>
    </message>
    <message>
        <source>Сдвинуть назад</source>
        <translation>Shift Back</translation>
    </message>
    <message>
        <source>Сдвинуть вниз</source>
        <translation>Shift Down</translation>
    </message>
    <message>
        <source>Сдвинуть вверх</source>
        <translation>Shift Up</translation>
    </message>
    <message>
        <source>Сдвинуть вправо с переносом</source>
        <translation>Shift Right with Wrap</translation>
    </message>
    <message>
        <source>Сдвинуть влево с переносом</source>
        <translation>Shift Left with Wrap</translation>
    </message>
    <message>
        <source>Сдвинуть вперёд с переносом</source>
        <translation>Shift Forward with Wrap</translation>
    </message>
    <message>
        <source>Сдвинуть назад с переносом</source>
        <translation>Shift Back with Wrap</translation>
    </message>
    <message>
        <source>Сдвинуть вниз с переносом</source>
        <translation>Shift Down with Wrap</translation>
    </message>
    <message>
        <source>Сдвинуть вверх с переносом</source>
        <translation>Shift Up with Wrap</translation>
    </message>
    <message>
        <source>Повернуть по часовой стрелке (вид сверху)</source>
        <translation>Rotate Clockwise (Seen from Above)</translation>
    </message>
    <message>
        <source>Повернуть против часовой стрелки (вид сверху)</source>
        <translation>Rotate Anticlockwise (Seen from Above)</translation>
    </message>
    <message>
        <source>Повернуть вокруг оси X: верх вперёд</source>
        <translation>Rotate about X: Top Forward</translation>
    </message>
    <message>
        <source>Повернуть вокруг оси X: верх назад</source>
        <translation>Rotate about X: Top Back</translation>
    </message>
    <message>
        <source>Повернуть вокруг оси Y: верх вправо</source>
        <translation>Rotate about Y: Top Right</translation>
    </message>
    <message>
        <source>Повернуть вокруг оси Y: верх влево</source>
        <translation>Rotate about Y: Top Left</translation>
    </message>
    <message>
        <source>Отразить по X (слева направо)</source>
        <translation>Mirror in X (Left to Right)</translation>
    </message>
    <message>
        <source>Отразить по Y (спереди назад)</source>
        <translation>Mirror in Y (Front to Back)</translation>
    </message>
    <message>
        <source>Отразить по Z (сверху вниз)</source>
        <translation>Mirror in Z (Top to Bottom)</translation>
    </message>
    <message>
        <source>Инвертировать</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>Зажечь слой A</source>
        <translation>Light Layer A</translation>
    </message>
    <message>
        <source>Зажечь слой B</source>
        <translation>Light Layer B</translation>
    </message>
    <message>
        <source>Зажечь слой C</source>
        <translation>Light Layer C</translation>
    </message>
    <message>
        <source>Зажечь слой D</source>
        <translation>Light Layer D</translation>
    </message>
    <message>
        <source>Погасить слой A</source>
        <translation>Darken Layer A</translation>
    </message>
    <message>
        <source>Погасить слой B</source>
        <translation>Darken Layer B</translation>
    </message>
    <message>
        <source>Погасить слой C</source>
        <translation>Darken Layer C</translation>
    </message>
    <message>
        <source>Погасить слой D</source>
        <translation>Darken Layer D</translation>
    </message>
</context>
<context>
    <name>dover::AnimationExport</name>
    <message>
        <source>Файл
%1
уже есть, и записал его не этот экспорт. Заменить его?</source>
        <translation>The file
%1
already exists, and it was not written by this export. Replace it?</translation>
    </message>
    <message>
        <source>Файл %1 не записан: %2

Прежний файл с этим именем остался как был.</source>
        <translation>File %1 not written: %2

The earlier file of that name is as it was.</translation>
    </message>
    <message>
        <source>Экспортировано: %1</source>
        <translation>Exported: %1</translation>
    </message>
    <message>
        <source>%1 (.%2)</source>
        <translation>%1 (.%2)</translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>%1 (*.%2)</source>
        <translation>%1 (*.%2)</translation>
    </message>
    <message>
        <source>Экспорт в GIF</source>
        <translation>Export as GIF</translation>
    </message>
    <message>
        <source>Анимация GIF (*.gif)</source>
        <translation>GIF animation (*.gif)</translation>
    </message>
    <message>
        <source>Экспорт скетча Arduino</source>
        <translation>Export Arduino Sketch</translation>
    </message>
    <message>
        <source>Скетч не записан: %1</source>
        <translation>The sketch was not written: %1</translation>
    </message>
    <message>
        <source>Папка
%1
уже есть. Записать скетч в неё? Его файлы в ней будут заменены, остальные останутся.</source>
        <translation>The folder
%1
already exists. Write the sketch into it? Its files there will be replaced; the others stay.</translation>
    </message>
    <message>
        <source>Скетч %1 не записан: %2</source>
        <translation>The sketch %1 was not written: %2</translation>
    </message>
</context>
<context>
    <name>dover::AnimationFiles</name>
    <message>
        <source>Проект Dover 4V4I4 (*.d444)</source>
        <translation>Dover 4V4I4 project (*.d444)</translation>
    </message>
    <message>
        <source>Файл %1 не записан: %2</source>
        <translation>File %1 not written: %2</translation>
    </message>
    <message>
        <source>Не удалось открыть файл
%1

%2
Анимация осталась прежней.</source>
        <translation>Could not open the file
%1

%2
The animation is as it was.</translation>
    </message>
    <message>
        <source>Сохранить как 444</source>
        <translation>Save as 444</translation>
    </message>
    <message>
        <source>Сохранить как</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>В файле .444 хранятся только кадры: длительности, заданные кадрам, в нём не сохранятся, и после открытия все кадры пойдут по времени кадра.

Сохранить в %1 только кадры?

Чтобы сохранить и длительности, выберите «Нет» и сохраните проект .d444 (Файл → Сохранить как…).</source>
        <translation>A .444 file holds only the frames: the durations given to frames are not saved in it, and once opened every frame follows the frame time.

Save only the frames to %1?

To keep the durations too, choose “No” and save a .d444 project (File → Save As…).</translation>
    </message>
    <message>
        <source>Сохранено: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>Анимация сохранена, но не все таблицы для прошивки записаны.</source>
        <translation>The animation is saved, but not all firmware tables were written.</translation>
    </message>
    <message>
        <source>Анимация не сохранена.</source>
        <translation>The animation is not saved.</translation>
    </message>
    <message>
        <source>

Прежние файлы с этими именами остались как были.</source>
        <translation>

The earlier files of these names are as they were.</translation>
    </message>
    <message>
        <source> Файл </source>
        <translation> File </translation>
    </message>
    <message>
        <source>Анимации (*.444 *.%1);;%2;;%3</source>
        <translation>Animations (*.444 *.%1);;%2;;%3</translation>
    </message>
    <message>
        <source>Импорт</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Таблицы для прошивки (*.c *.h *.asm *.inc *.s *.bin *.444);;Все файлы (*)</source>
        <translation>Firmware tables (*.c *.h *.asm *.inc *.s *.bin *.444);;All files (*)</translation>
    </message>
    <message>
        <source>%1 (строка %2): %3</source>
        <translation>%1 (line %2): %3</translation>
    </message>
    <message>
        <source>В файле %1 несколько массивов. Какой из них читать?</source>
        <translation>The file %1 holds several arrays. Which one should be read?</translation>
    </message>
    <message>
        <source>Не удалось импортировать файл
%1

%2
Анимация осталась прежней.</source>
        <translation>Could not import the file
%1

%2
The animation is as it was.</translation>
    </message>
    <message>
        <source>Импортировано: %1</source>
        <translation>Imported: %1</translation>
    </message>
    <message>
        <source>Файл
%1
уже есть, и это не таблица, записанная редактором.
Заменить его таблицей анимации?</source>
        <translation>The file
%1
already exists, and it is not a table the editor wrote.
Replace it with the animation&apos;s table?</translation>
    </message>
    <message>
        <source>Анимация изменена. Сохранить изменения?</source>
        <translation>The animation has changed. Save the changes?</translation>
    </message>
    <message>
        <source>Не хватает памяти, чтобы восстановить несохранённую анимацию.</source>
        <translation>There is not enough memory to restore the unsaved animation.</translation>
    </message>
    <message>
        <source>Восстановлена несохранённая анимация: %1</source>
        <translation>Unsaved animation restored: %1</translation>
    </message>
    <message>
        <source>без имени</source>
        <translation>untitled</translation>
    </message>
    <message>
        <source>Файл %1 — текст: таблица или исходник C, ассемблера, а не кадры анимации.

Импортировать анимацию из него? Сам файл останется как есть.</source>
        <translation>File %1 is text: a table or a C or assembler source, not the frames of an animation.

Import an animation from it? The file itself stays as it is.</translation>
    </message>
    <message>
        <source>Профиль куба в файле не принят, остаётся прежний: %1</source>
        <translation>The cube profile in the file was not taken; the one before stays: %1</translation>
    </message>
    <message>
        <source>В файле .444 хранятся только кадры: музыка, её смещение и доли в нём не сохранятся.

Сохранить в %1 только кадры?

Чтобы сохранить и музыку, выберите «Нет» и сохраните проект .d444 (Файл → Сохранить как…).</source>
        <translation>A .444 file keeps only the frames: the music, its offset and its beats will not be saved in it.

Save only the frames to %1?

To keep the music too, choose “No” and save a .d444 project (File → Save As…).</translation>
    </message>
    <message>
        <source>В файле .444 хранятся только кадры: длительности, заданные кадрам, музыка, её смещение и доли в нём не сохранятся.

Сохранить в %1 только кадры?

Чтобы сохранить всё, выберите «Нет» и сохраните проект .d444 (Файл → Сохранить как…).</source>
        <translation>A .444 file keeps only the frames: the frames&apos; own durations, the music, its offset and its beats will not be saved in it.

Save only the frames to %1?

To keep everything, choose “No” and save a .d444 project (File → Save As…).</translation>
    </message>
</context>
<context>
    <name>dover::AnimationFormat</name>
    <message>
        <source>файл стал короче во время чтения</source>
        <translation>the file became shorter while it was read</translation>
    </message>
</context>
<context>
    <name>dover::Application</name>
    <message>
        <source>Несохранённая работа не сберегается: папка %1 недоступна для записи</source>
        <translation>Unsaved work is not being kept: the folder %1 cannot be written to</translation>
    </message>
</context>
<context>
    <name>dover::ArduinoSketch</name>
    <message>
        <source>в анимации нет кадров</source>
        <translation>the animation has no frames</translation>
    </message>
    <message>
        <source>анимация не помещается в память платы: %1</source>
        <translation>the animation does not fit the board&apos;s memory: %1</translation>
    </message>
    <message>
        <source>папка %1 уже есть</source>
        <translation>the folder %1 already exists</translation>
    </message>
    <message>
        <source>%1 — файл, а не папка скетча</source>
        <translation>%1 is a file, not a sketch folder</translation>
    </message>
    <message>
        <source>не удалось создать папку %1</source>
        <translation>cannot create the folder %1</translation>
    </message>
    <message>
        <source>не удалось создать папку в %1: %2</source>
        <translation>cannot create a folder in %1: %2</translation>
    </message>
    <message>
        <source>не удалось переименовать папку в %1</source>
        <translation>cannot rename the folder to %1</translation>
    </message>
</context>
<context>
    <name>dover::AudioAnalysis</name>
    <message>
        <source>файла нет</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>это не файл</source>
        <translation>it is not a file</translation>
    </message>
    <message>
        <source>файл пуст (0 байт)</source>
        <translation>the file is empty (0 bytes)</translation>
    </message>
    <message>
        <source>файл не читается: %1</source>
        <translation>the file cannot be read: %1</translation>
    </message>
    <message>
        <source>это не звук, который программа читает (WAV, FLAC, OGG, MP3), или файл повреждён: %1</source>
        <translation>it is not sound this program reads (WAV, FLAC, OGG, MP3), or the file is damaged: %1</translation>
    </message>
    <message>
        <source>в файле нет звука (0 с)</source>
        <translation>the file holds no sound (0 s)</translation>
    </message>
    <message>
        <source>в файле нет звука</source>
        <translation>the file holds no sound</translation>
    </message>
    <message>
        <source>не хватает памяти, чтобы искать доли</source>
        <translation>not enough memory to look for beats</translation>
    </message>
    <message>
        <source>файл повреждён после %1: %2</source>
        <translation>the file is damaged after %1: %2</translation>
    </message>
    <message>
        <source>модуль чтения звука не загружается: %1</source>
        <translation>the sound reading module cannot be loaded: %1</translation>
    </message>
    <message>
        <source>модуль чтения звука не установлен: нет файла %1</source>
        <translation>the sound reading module is not installed: %1 is missing</translation>
    </message>
</context>
<context>
    <name>dover::CArrays</name>
    <message>
        <source>комментарий, открытый в строке %1, не закрыт</source>
        <translation>the comment opened on line %1 is not closed</translation>
    </message>
    <message>
        <source>у массива %1 нет закрывающей скобки }</source>
        <translation>array %1 has no closing brace }</translation>
    </message>
    <message>
        <source>строка %1: «%2» — не число</source>
        <translation>line %1: “%2” is not a number</translation>
    </message>
    <message>
        <source>строка %1: между числами нет запятой</source>
        <translation>line %1: no comma between the numbers</translation>
    </message>
    <message>
        <source>массив %1 пустой</source>
        <translation>array %1 is empty</translation>
    </message>
</context>
<context>
    <name>dover::Calibration</name>
    <message>
        <source>выход %1</source>
        <translation>output %1</translation>
    </message>
    <message>
        <source>Сейчас нужен другой ответ.</source>
        <translation>This step needs another kind of answer.</translation>
    </message>
    <message>
        <source>Слой %1 уже назван: его включает вывод %2.</source>
        <translation>Layer %1 is already named: pin %2 switches it.</translation>
    </message>
    <message>
        <source>Столбец %1 (ряд %2, столбец %3) уже назван: его зажигает %4.</source>
        <translation>Column %1 (row %2, column %3) is already named: %4 lights it.</translation>
    </message>
    <message>
        <source>слой %1 на %2</source>
        <translation>layer %1 on %2</translation>
    </message>
    <message>
        <source>данные цепочки на %1</source>
        <translation>the chain&apos;s data on %1</translation>
    </message>
    <message>
        <source>тактирование цепочки на %1</source>
        <translation>the chain&apos;s clock on %1</translation>
    </message>
    <message>
        <source>защёлка цепочки на %1</source>
        <translation>the chain&apos;s latch on %1</translation>
    </message>
    <message>
        <source>столбец %1 на %2</source>
        <translation>column %1 on %2</translation>
    </message>
    <message>
        <source>D0 и D1 — последовательный порт Arduino, а к ним подключены: %1. С таким подключением не работают приёмник, живая связь с редактором и настройка куба; проигрыватель (анимация, записанная в куб) работает.</source>
        <translation>D0 and D1 are the Arduino&apos;s serial port, and they carry: %1. Wired like this, the receiver, the live link to the editor and the cube setup cannot work; the player (an animation written into the cube) works.</translation>
    </message>
    <message>
        <source>Перенесите эти провода на свободные выводы %1 (в том же порядке).</source>
        <translation>Move these wires to the free pins %1 (in the same order).</translation>
    </message>
    <message>
        <source>Свободных выводов для них не хватает: подключите столбцы через цепочку 74HC595.</source>
        <translation>There are not enough free pins for them: drive the columns through a chain of 74HC595.</translation>
    </message>
</context>
<context>
    <name>dover::CalibrationWindow</name>
    <message>
        <source>Настройка куба</source>
        <translation>Cube Setup</translation>
    </message>
    <message>
        <source>Куб не подключён. Настройка идёт через приёмник, записанный в куб с текущим профилем подключения. Записать приёмник сейчас? (Если он уже записан, ответьте «Нет» и подключите куб.)</source>
        <translation>The cube is not connected. The setup runs through the receiver written into the cube with the current wiring profile. Write the receiver now? (If it is already written, answer “No” and connect the cube.)</translation>
    </message>
    <message>
        <source>Куб подключён: каждый шаг зажигает в нём один выход.</source>
        <translation>The cube is connected: each step lights one output in it.</translation>
    </message>
    <message>
        <source>Куб не подключён. Подключите куб с приёмником, записанным с этим профилем, или запишите приёмник.</source>
        <translation>The cube is not connected. Connect a cube whose receiver was written with this profile, or write the receiver.</translation>
    </message>
    <message>
        <source>Шаг %1 из %2: уровни</source>
        <translation>Step %1 of %2: levels</translation>
    </message>
    <message>
        <source>Куб зажжён целиком: все светодиоды горят? (Если не горит ни один или почти ни один — «Нет».)</source>
        <translation>The whole cube is lit: are all the LEDs on? (If none or almost none is on: “No”.)</translation>
    </message>
    <message>
        <source>Шаг %1 из %2: уровни слоёв</source>
        <translation>Step %1 of %2: layer levels</translation>
    </message>
    <message>
        <source>Зажжён один слой. Горит ровно один слой? (Если горят три слоя, а один тёмный, — «Нет».)</source>
        <translation>One layer is lit. Is exactly one layer on? (If three layers are on and one is dark: “No”.)</translation>
    </message>
    <message>
        <source>Шаг %1 из %2: слой на выводе %3</source>
        <translation>Step %1 of %2: the layer on pin %3</translation>
    </message>
    <message>
        <source>Какой слой не горит? Нажмите его букву: A — верхний, D — нижний.</source>
        <translation>Which layer is dark? Press its letter: A is the top, D the bottom.</translation>
    </message>
    <message>
        <source>Какой слой зажёгся? Нажмите его букву: A — верхний, D — нижний.</source>
        <translation>Which layer lit up? Press its letter: A is the top, D the bottom.</translation>
    </message>
    <message>
        <source>Шаг %1 из %2: столбец на %3</source>
        <translation>Step %1 of %2: the column on %3</translation>
    </message>
    <message>
        <source>Зажжён один столбец во всех слоях. Нажмите его светодиод на слоях или в 3D-виде (любой из четырёх), или «ничего», если не зажглось ничего.</source>
        <translation>One column is lit in every layer. Click its LED on the layers or in the 3D view (any of the four), or “nothing” if nothing lit up.</translation>
    </message>
    <message>
        <source>Готово</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Профиль найден. Проверьте его тестовым узором, при нужде поправьте в таблице, сохраните и запишите в куб приёмник с ним.</source>
        <translation>The profile is found. Check it with the test pattern, correct it in the table if needed, save it and write the receiver into the cube with it.</translation>
    </message>
    <message>
        <source>Настройка невозможна, пока заняты D0 и D1.</source>
        <translation>The setup cannot run while D0 and D1 are taken.</translation>
    </message>
    <message>
        <source>Не найдены столбцы: %1. Им отданы выходы, которые ничего не зажгли; проверьте провода и светодиоды.</source>
        <translation>Columns not found: %1. They were given the outputs that lit nothing; check the wires and the LEDs.</translation>
    </message>
    <message>
        <source>Приёмник в кубе записан со старым профилем: запишите его с этим профилем, иначе живая связь покажет кадры по-старому.</source>
        <translation>The receiver in the cube was written with the old profile: write it with this one, or the live link shows the frames the old way.</translation>
    </message>
    <message>
        <source>Слой %1: «%2» — не вывод Arduino (бывают D0–D13 и A0–A5).</source>
        <translation>Layer %1: “%2” is not an Arduino pin (D0–D13 and A0–A5).</translation>
    </message>
    <message>
        <source>Столбец %1: «%2» — не номер выхода цепочки 74HC595.</source>
        <translation>Column %1: “%2” is not an output number of the 74HC595 chain.</translation>
    </message>
    <message>
        <source>Столбец %1: «%2» — не вывод Arduino (бывают D0–D13 и A0–A5).</source>
        <translation>Column %1: “%2” is not an Arduino pin (D0–D13 and A0–A5).</translation>
    </message>
    <message>
        <source>Слои включаются другим уровнем, чем в приёмнике: тестовый узор покажется верно, только когда приёмник будет записан с этим профилем.</source>
        <translation>The layers switch on at another level than the receiver&apos;s: the test pattern shows right only once the receiver is written with this profile.</translation>
    </message>
    <message>
        <source>Сохранить профиль подключения</source>
        <translation>Save Wiring Profile</translation>
    </message>
    <message>
        <source>Профиль подключения куба (*.cube.json)</source>
        <translation>Cube wiring profile (*.cube.json)</translation>
    </message>
    <message>
        <source>Профиль не записан в %1: %2</source>
        <translation>The profile was not written to %1: %2</translation>
    </message>
    <message>
        <source>Профиль сохранён в %1. Запишите в куб приёмник с ним.</source>
        <translation>The profile is saved to %1. Write the receiver into the cube with it.</translation>
    </message>
    <message>
        <source>Сохраните профиль и запишите приёмник командой
dover444 upload --kind receiver --hardware ФАЙЛ.cube.json --port ПОРТ</source>
        <translation>Save the profile and write the receiver with the command
dover444 upload --kind receiver --hardware FILE.cube.json --port PORT</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>ничего</source>
        <translation>nothing</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Сначала</source>
        <translation>Start Over</translation>
    </message>
    <message>
        <source>Тестовый узор</source>
        <translation>Test Pattern</translation>
    </message>
    <message>
        <source>Взять выводы из совета</source>
        <translation>Use the Suggested Pins</translation>
    </message>
    <message>
        <source>Подключить…</source>
        <translation>Connect…</translation>
    </message>
    <message>
        <source>Сохранить…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>Записать приёмник…</source>
        <translation>Write the Receiver…</translation>
    </message>
    <message>
        <source>Использовать в редакторе</source>
        <translation>Use in the Editor</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Слои включает уровень:</source>
        <translation>Layers switch on at level:</translation>
    </message>
    <message>
        <source>Столбцы зажигает уровень:</source>
        <translation>Columns light at level:</translation>
    </message>
    <message>
        <source>высокий (high)</source>
        <translation>high</translation>
    </message>
    <message>
        <source>низкий (low)</source>
        <translation>low</translation>
    </message>
    <message>
        <source>Вывод</source>
        <translation>Pin</translation>
    </message>
    <message>
        <source>Слой %1</source>
        <translation>Layer %1</translation>
    </message>
    <message>
        <source>Столбец %1 (ряд %2, ст. %3)</source>
        <translation>Column %1 (row %2, col. %3)</translation>
    </message>
</context>
<context>
    <name>dover::CommandLine</name>
    <message>
        <source>dover444: %1
Справка: dover444 --help
</source>
        <translation>dover444: %1
Help: dover444 --help
</translation>
    </message>
    <message>
        <source>нет такого параметра: %1</source>
        <translation>no such option: %1</translation>
    </message>
    <message>
        <source>у профиля %1 нет параметра %2</source>
        <translation>profile %1 has no option %2</translation>
    </message>
    <message>
        <source>файл уже есть, и записала его не эта программа; --force заменит его</source>
        <translation>the file already exists, and this program did not write it; --force replaces it</translation>
    </message>
    <message>
        <source>GIF из командной строки появится в следующей версии</source>
        <translation>GIF from the command line comes in the next version</translation>
    </message>
    <message>
        <source>нет такого профиля: %1</source>
        <translation>no such profile: %1</translation>
    </message>
    <message>
        <source>  --table %1    строка %2: %3</source>
        <translation>  --table %1    line %2: %3</translation>
    </message>
    <message>
        <source>файл, в который читается анимация, должен кончаться на .444 или .%1: %2</source>
        <translation>the file the animation is read into must end in .444 or .%1: %2</translation>
    </message>
    <message>
        <source>нет профиля, который читается, с именем %1</source>
        <translation>no readable profile is named %1</translation>
    </message>
    <message>
        <source>у кадров есть свои длительности, а в файле .444 они не хранятся; их сохранит файл .%1</source>
        <translation>the frames have durations of their own, which a .444 file does not keep; a .%1 file keeps them</translation>
    </message>
    <message>
        <source>Файл: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>Формат: проект dover444 (.%1), версия %2</source>
        <translation>Format: dover444 project (.%1), version %2</translation>
    </message>
    <message>
        <source>Формат: кадры .444 (без длительностей)</source>
        <translation>Format: .444 frames (without durations)</translation>
    </message>
    <message>
        <source>Имя: %1</source>
        <translation>Name: %1</translation>
    </message>
    <message>
        <source>Кадров: %1</source>
        <translation>Frames: %1</translation>
    </message>
    <message>
        <source>по %1 мс на кадр</source>
        <translation>%1 ms a frame</translation>
    </message>
    <message>
        <source>от %1 до %2 мс на кадр</source>
        <translation>%1 to %2 ms a frame</translation>
    </message>
    <message>
        <source>, кадры без своей длительности — по времени кадра %1 мс + 5</source>
        <translation>, frames without a duration of their own follow the frame time, %1 ms + 5</translation>
    </message>
    <message>
        <source>, время кадра по умолчанию</source>
        <translation>, the default frame time</translation>
    </message>
    <message>
        <source>Длительность: %1 мс = %2 с (%3)</source>
        <translation>Duration: %1 ms = %2 s (%3)</translation>
    </message>
    <message>
        <source>Разных кадров: %1, пустых: %2</source>
        <translation>Distinct frames: %1, empty: %2</translation>
    </message>
    <message>
        <source>Горит светодиодов: в среднем %1 из 64</source>
        <translation>LEDs lit: %1 of 64 on average</translation>
    </message>
    <message>
        <source>Экспорт: %1%2, параметры: %3</source>
        <translation>Export: %1%2, options: %3</translation>
    </message>
    <message>
        <source>; параметры: %1</source>
        <translation>; options: %1</translation>
    </message>
    <message>
        <source>; сразу: %1</source>
        <translation>; on by default: %1</translation>
    </message>
    <message>
        <source>неизвестный параметр: %1</source>
        <translation>unknown option: %1</translation>
    </message>
    <message>
        <source>после %1 нужно значение</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>%1 указан дважды</source>
        <translation>%1 given twice</translation>
    </message>
    <message>
        <source>--frame-time: нужно целое число миллисекунд от 0 до %1, а не «%2»</source>
        <translation>--frame-time: a whole number of milliseconds from 0 to %1 is needed, not “%2”</translation>
    </message>
    <message>
        <source>не указан входной файл</source>
        <translation>no input file given</translation>
    </message>
    <message>
        <source>лишние аргументы: %1</source>
        <translation>too many arguments: %1</translation>
    </message>
    <message>
        <source>нет такой команды: %1</source>
        <translation>no such command: %1</translation>
    </message>
    <message>
        <source>Вызов: %1
</source>
        <translation>Usage: %1
</translation>
    </message>
    <message>
        <source>ВЫХОД</source>
        <translation>OUT</translation>
    </message>
    <message>
        <source>Файл, который пишется, или папка, в которую он пишется.</source>
        <translation>The file written, or the folder it is written into.</translation>
    </message>
    <message>
        <source>ПРОФИЛЬ</source>
        <translation>PROFILE</translation>
    </message>
    <message>
        <source>Профиль таблицы: один из профилей ниже.</source>
        <translation>The table&apos;s profile: one of the profiles below.</translation>
    </message>
    <message>
        <source>ПАРАМЕТР</source>
        <translation>OPTION</translation>
    </message>
    <message>
        <source>Включает параметр профиля, а no-ПАРАМЕТР выключает его; указывается сколько угодно раз.</source>
        <translation>Turns an option of the profile on, and no-OPTION turns it off; may be given any number of times.</translation>
    </message>
    <message>
        <source>ИМЯ</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>Какой из массивов файла читать.</source>
        <translation>Which of the file&apos;s arrays to read.</translation>
    </message>
    <message>
        <source>Заменяет и файл, который записала не эта программа.</source>
        <translation>Replaces even a file this program did not write.</translation>
    </message>
    <message>
        <source>МС</source>
        <translation>MS</translation>
    </message>
    <message>
        <source>Время кадра, от 0 до %1 мс, для кадров без своей длительности.</source>
        <translation>The frame time, 0 to %1 ms, for the frames without a duration of their own.</translation>
    </message>
    <message>
        <source>ПОРТ</source>
        <translation>PORT</translation>
    </message>
    <message>
        <source>Порт куба (например /dev/ttyUSB0): редактор подключает куб при запуске.</source>
        <translation>The cube&apos;s port (such as /dev/ttyUSB0): the editor connects the cube at start.</translation>
    </message>
    <message>
        <source>--cube: нужен порт</source>
        <translation>--cube: a port is needed</translation>
    </message>
    <message>
        <source>--baud: скорость от %1 до %2, а не «%3»</source>
        <translation>--baud: a rate from %1 to %2, not “%3”</translation>
    </message>
    <message>
        <source>ФАЙЛ</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>Открывает редактор, а в нём ФАЙЛ: анимацию .444 или проект .d444. С --cube редактор сразу подключает куб.</source>
        <translation>Opens the editor, and FILE in it: a .444 animation or a .d444 project. With --cube the editor connects the cube at once.</translation>
    </message>
    <message>
        <source>ВХОД</source>
        <translation>IN</translation>
    </message>
    <message>
        <source>Таблица для прошивки из файла .444 или проекта .d444. Без --profile — таблицы C и ассемблера, те же, что пишет сохранение анимации как ВЫХОД.444 (-o dir/wave даёт dir/wave.c и dir/wave.asm с именем effect_wave; без -o — рядом с ВХОДОМ). С профилем ВЫХОД — файл, который пишется (без -o — рядом с ВХОДОМ, с расширением профиля; папка — в неё).</source>
        <translation>A firmware table from a .444 file or a .d444 project. Without --profile, the C and assembler tables that saving the animation as OUT.444 writes (-o dir/wave gives dir/wave.c and dir/wave.asm named effect_wave; without -o, beside IN). With a profile OUT is the file written (without -o, beside IN with the profile&apos;s extension; a folder: into it).</translation>
    </message>
    <message>
        <source>Анимация из таблицы (.c, .h, .asm, .s, .bin), из .444 или из проекта — в ВЫХОД.444 или ВЫХОД.d444 (без -o — рядом с ВХОДОМ, .444). Массивы C из байтов (0x.., десятичные, 0b.., B01010101) — по 8 байт на кадр; если массивов несколько, --table выбирает один.</source>
        <translation>An animation from a table (.c, .h, .asm, .s, .bin), a .444 or a project, into OUT.444 or OUT.d444 (without -o, beside IN, a .444). C arrays of bytes (0x.., decimal, 0b.., B01010101), 8 bytes to a frame; where there are several arrays, --table chooses one.</translation>
    </message>
    <message>
        <source>Число кадров, длительность и краткая сводка файла .444 или проекта.</source>
        <translation>The number of frames, the duration and a short summary of a .444 file or a project.</translation>
    </message>
    <message>
        <source>Эта справка.</source>
        <translation>This help.</translation>
    </message>
    <message>
        <source>Версия программы.</source>
        <translation>The program&apos;s version.</translation>
    </message>
    <message>
        <source>%1 не берёт значения</source>
        <translation>%1 takes no value</translation>
    </message>
    <message>
        <source>%1 | dover444 КОМАНДА ... (%2)</source>
        <translation>%1 | dover444 COMMAND ... (%2)</translation>
    </message>
    <message>
        <source>редактор анимаций для светодиодного куба 4×4×4</source>
        <translation>an animation editor for 4×4×4 LED cubes</translation>
    </message>
    <message>
        <source>Без команды открывает редактор. Команды работают без окна и без дисплея, в языке, который выбран в редакторе.</source>
        <translation>Without a command it opens the editor. The commands work without a window or a display, in the language chosen in the editor.</translation>
    </message>
    <message>
        <source>Команды</source>
        <translation>Commands</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Длительности</source>
        <translation>Durations</translation>
    </message>
    <message>
        <source>Кадр показывается столько, сколько длится: своя длительность кадра (её хранит проект), а у остальных кадров — время кадра + 5 мс, как в редакторе. Время кадра — из проекта, а для .444 — 100 мс (то есть 105 мс на кадр); --frame-time МС задаёт его. Файл, который записала не эта программа, заменяется только с --force.</source>
        <translation>A frame is shown for as long as it lasts: its own duration (a project keeps it), or else the frame time + 5 ms, as in the editor. The frame time comes from the project, and for a .444 it is 100 ms (that is 105 ms a frame); --frame-time MS sets it. A file this program did not write is replaced only with --force.</translation>
    </message>
    <message>
        <source>Профили</source>
        <translation>Profiles</translation>
    </message>
    <message>
        <source>Профиль выбирает --profile.</source>
        <translation>--profile chooses the profile.</translation>
    </message>
    <message>
        <source>Анимированный GIF (.gif): canvas — кадры как на компактной картинке воспроизведения, 3d — как в живом 3D-виде (без букв слоёв); scale=N (1–8), loop, no-loop</source>
        <translation>Animated GIF (.gif): canvas, the frames as the compact playback picture shows them; 3d, as in the live 3D view (without the layer letters); scale=N (1–8), loop, no-loop</translation>
    </message>
    <message>
        <source>Параметры профилей</source>
        <translation>The profiles&apos; options</translation>
    </message>
    <message>
        <source>--option ИМЯ включает параметр, --option no-ИМЯ выключает.</source>
        <translation>--option NAME turns an option on, --option no-NAME turns it off.</translation>
    </message>
    <message>
        <source>Коды выхода</source>
        <translation>Exit status</translation>
    </message>
    <message>
        <source>0 — готово; 1 — ошибка (файл и причина в stderr) или у редактора нет дисплея; 2 — неверный вызов.</source>
        <translation>0 done; 1 failed (the file and the reason on stderr), or the editor has no display; 2 wrong usage.</translation>
    </message>
    <message>
        <source>--baud задаёт скорость порта --cube, а его нет</source>
        <translation>--baud sets the rate of the --cube port, and there is none</translation>
    </message>
    <message>
        <source>dover444: нет дисплея: редактору нужен DISPLAY или WAYLAND_DISPLAY (команды работают и без него: dover444 --help)
</source>
        <translation>dover444: no display: the editor needs DISPLAY or WAYLAND_DISPLAY (the commands work without one: dover444 --help)
</translation>
    </message>
    <message>
        <source>этот вызов открывает редактор</source>
        <translation>these arguments open the editor</translation>
    </message>
    <message>
        <source>Команды пользователя</source>
        <translation>User Commands</translation>
    </message>
    <message>
        <source>СИНТАКСИС</source>
        <translation>SYNOPSIS</translation>
    </message>
    <message>
        <source>ОПИСАНИЕ</source>
        <translation>DESCRIPTION</translation>
    </message>
    <message>
        <source>--kind: нужно player или receiver, а не «%1»</source>
        <translation>--kind: player or receiver, not “%1”</translation>
    </message>
    <message>
        <source>приёмнику (--kind receiver) входной файл не нужен: %1</source>
        <translation>the receiver (--kind receiver) takes no input file: %1</translation>
    </message>
    <message>
        <source>это не образ прошивки в формате Intel HEX</source>
        <translation>this is not a firmware image in Intel HEX format</translation>
    </message>
    <message>
        <source>Записано в плату на порту %1 за %2 с.
</source>
        <translation>Written to the board on port %1 in %2 s.
</translation>
    </message>
    <message>
        <source>Запись: %1 %</source>
        <translation>Writing: %1 %</translation>
    </message>
    <message>
        <source>это не файл анимации .444</source>
        <translation>this is not a .444 animation file</translation>
    </message>
    <message>
        <source>Годится для приёмника и проигрывателя.</source>
        <translation>Fit for the receiver and the player.</translation>
    </message>
    <message>
        <source>Только для проигрывателя: %1</source>
        <translation>For the player only: %1</translation>
    </message>
    <message>
        <source>--frames: нужно целое число от 1 до %1, а не «%2»</source>
        <translation>--frames: a whole number from 1 to %1 is needed, not “%2”</translation>
    </message>
    <message>
        <source>--seed: нужно целое число от 0 до 4294967295, а не «%1»</source>
        <translation>--seed: a whole number from 0 to 4294967295 is needed, not “%1”</translation>
    </message>
    <message>
        <source>файл, в который пишутся кадры, должен кончаться на .444 или .%1: %2</source>
        <translation>the file the frames are written to must end in .444 or .%1: %2</translation>
    </message>
    <message>
        <source>скрипт — не текст UTF-8</source>
        <translation>the script is not UTF-8 text</translation>
    </message>
    <message>
        <source>Скорость порта --cube: от %1 до %2, без --baud — %3. У upload — скорость загрузчика платы, без --baud — та, что в профиле куба.</source>
        <translation>The --cube port&apos;s speed: %1 to %2, %3 without --baud. For upload, the board&apos;s bootloader speed; without --baud, the one of the cube profile&apos;s board.</translation>
    </message>
    <message>
        <source>ПРОФИЛЬ.cube.json</source>
        <translation>PROFILE.cube.json</translation>
    </message>
    <message>
        <source>Профиль куба: плата и подключение светодиодов.</source>
        <translation>The cube profile: the board and how the LEDs are wired to it.</translation>
    </message>
    <message>
        <source>--hardware: нужен файл профиля куба</source>
        <translation>--hardware: a cube profile file is needed</translation>
    </message>
    <message>
        <source>Порт платы, в которую пишется прошивка (например /dev/ttyACM0).</source>
        <translation>The port of the board the firmware is written into (for example /dev/ttyACM0).</translation>
    </message>
    <message>
        <source>--port: нужен порт</source>
        <translation>--port: a port is needed</translation>
    </message>
    <message>
        <source>ВИД</source>
        <translation>KIND</translation>
    </message>
    <message>
        <source>Какая прошивка: player — проигрыватель анимации (без --kind), receiver — приёмник живой связи.</source>
        <translation>Which firmware: player, the animation player (without --kind), or receiver, the live link&apos;s receiver.</translation>
    </message>
    <message>
        <source>Сколько кадров делает скрипт (вместо его var frames).</source>
        <translation>How many frames the script makes (instead of its var frames).</translation>
    </message>
    <message>
        <source>Начало случайных чисел скрипта (random()), без --seed — 0.</source>
        <translation>The seed of the script&apos;s random numbers (random()); 0 without --seed.</translation>
    </message>
    <message>
        <source>ЭФФЕКТ.js</source>
        <translation>EFFECT.js</translation>
    </message>
    <message>
        <source>Прошивка для куба, подключённого как сказано в профиле, в формате Intel HEX для avrdude: проигрыватель анимации ВХОД (player, сразу) или приёмник живой связи (receiver, без ВХОДА). Нужны --hardware и -o. Сообщает, сколько памяти платы она займёт.</source>
        <translation>Firmware for the cube wired as its profile says, as Intel HEX for avrdude: the player of the animation IN (player, the default) or the live link&apos;s receiver (receiver, without IN). Needs --hardware and -o. Says how much of the board&apos;s memory it takes.</translation>
    </message>
    <message>
        <source>Проверяет профиль подключения куба и печатает таблицу выводов.</source>
        <translation>Checks a cube wiring profile and prints its pin table.</translation>
    </message>
    <message>
        <source>Запускает скрипт эффекта (JavaScript) и пишет его кадры в ВЫХОД.444 или в проект ВЫХОД.d444, который хранит и длительности кадров, и сам скрипт. --frames N (от 1 до %1) — сколько кадров, --seed S — начало random(); тот же скрипт с тем же --seed даёт те же байты.</source>
        <translation>Runs an effect script (JavaScript) and writes its frames to OUT.444, or to a project OUT.d444, which keeps the frames&apos; durations and the script itself. --frames N (1 to %1) sets how many frames, --seed S the seed of random(); the same script with the same --seed gives the same bytes.</translation>
    </message>
    <message>
        <source>Записывает прошивку в Arduino куба (avrdude, пакет avrdude): проигрыватель анимации ВХОД (player; готовый образ .hex пишется как есть) или приёмник живой связи (receiver, без ВХОДА). Нужны --hardware и --port. Скорость — загрузчика платы (uno и nano — 115200, nano-old — 57600), --baud задаёт её.</source>
        <translation>Writes firmware into the cube&apos;s Arduino (avrdude, the avrdude package): the player of the animation IN (player; a finished .hex image is written as it is) or the live link&apos;s receiver (receiver, without IN). Needs --hardware and --port. The speed is the board&apos;s bootloader&apos;s (uno and nano 115200, nano-old 57600); --baud sets it.</translation>
    </message>
    <message>
        <source>не указан параметр %1</source>
        <translation>missing option: %1</translation>
    </message>
    <message>
        <source>Начала звуков (onsets) вместо долей.</source>
        <translation>Onsets instead of beats.</translation>
    </message>
    <message>
        <source>ЗВУК</source>
        <translation>AUDIO</translation>
    </message>
    <message>
        <source>Доли песни (WAV, FLAC, OGG, MP3), найденные aubio: по одной на строку, в секундах с тремя знаками после точки. С --onsets — начала звуков.</source>
        <translation>The beats of a song (WAV, FLAC, OGG, MP3) found by aubio: one a line, in seconds with three decimals after the point. With --onsets, the onsets.</translation>
    </message>
    <message>
        <source>Музыка: %1</source>
        <translation>Music: %1</translation>
    </message>
    <message>
        <source>Длина музыки: %1 (%2 Гц, каналов: %3)</source>
        <translation>Music length: %1 (%2 Hz, channels: %3)</translation>
    </message>
    <message>
        <source>Длина музыки неизвестна: %1</source>
        <translation>Music length unknown: %1</translation>
    </message>
    <message>
        <source>Сдвиг картинки: %1 мс</source>
        <translation>Picture offset: %1 ms</translation>
    </message>
    <message>
        <source>Доли: нет</source>
        <translation>Beats: none</translation>
    </message>
    <message>
        <source>Доли (%1): %2</source>
        <translation>Beats (%1): %2</translation>
    </message>
    <message>
        <source>папка уже есть; --force запишет скетч в неё</source>
        <translation>the folder already exists; --force writes the sketch into it</translation>
    </message>
    <message>
        <source>Скетч Arduino для тех, кому нужен исходный текст: проигрыватель анимации ВХОД для куба, подключённого как сказано в профиле, в папке ВЫХОД/ИМЯ (ИМЯ.ino, wiring.h, animation.h; ИМЯ — из имени ВХОДА). Собирается в Arduino IDE без изменений. В существующую папку ИМЯ скетч записывается только с --force.</source>
        <translation>An Arduino sketch for those who want the source: the player of the animation IN for the cube wired as the profile says, in the folder OUT/NAME (NAME.ino, wiring.h, animation.h; NAME from the name of IN). It builds unmodified in the Arduino IDE. An existing folder NAME is written into only with --force.</translation>
    </message>
</context>
<context>
    <name>dover::CubeLink</name>
    <message>
        <source>Порт %1 не найден: плата не подключена или имя неверное.</source>
        <translation>Port %1 not found: the board is not plugged in, or the name is wrong.</translation>
    </message>
    <message>
        <source>Нет доступа к порту %1. Добавьте себя в группу dialout (sudo usermod -aG dialout $USER) и войдите в систему заново.</source>
        <translation>No access to port %1. Add yourself to the dialout group (sudo usermod -aG dialout $USER) and log in again.</translation>
    </message>
    <message>
        <source>Порт %1 занят другой программой (монитор порта, avrdude?). Закройте её и подключитесь снова.</source>
        <translation>Port %1 is in use by another program (a serial monitor, avrdude?). Close it and connect again.</translation>
    </message>
    <message>
        <source>%1 — не последовательный порт.</source>
        <translation>%1 is not a serial port.</translation>
    </message>
    <message>
        <source>Порт %1 не открывается: %2</source>
        <translation>Port %1 does not open: %2</translation>
    </message>
    <message>
        <source>Связь с кубом прервана: порт %1 пропал (кабель отключён?).</source>
        <translation>The link to the cube is lost: port %1 has gone (cable unplugged?).</translation>
    </message>
    <message>
        <source>Связь с кубом прервана: ошибка записи в %1 (%2).</source>
        <translation>The link to the cube is lost: writing to %1 failed (%2).</translation>
    </message>
    <message>
        <source>Связь с кубом прервана: %1 (%2).</source>
        <translation>The link to the cube is lost: %1 (%2).</translation>
    </message>
    <message>
        <source>скорость %1 бод не установлена (%2)</source>
        <translation>the rate of %1 baud was not set (%2)</translation>
    </message>
</context>
<context>
    <name>dover::CubeUpload</name>
    <message>
        <source>Профиль куба</source>
        <translation>Cube Profile</translation>
    </message>
    <message>
        <source>Профиль куба (*.cube.json)</source>
        <translation>Cube profile (*.cube.json)</translation>
    </message>
    <message>
        <source>Профиль куба %1 не открывается: %2</source>
        <translation>The cube profile %1 does not open: %2</translation>
    </message>
    <message>
        <source>файл слишком велик для профиля</source>
        <translation>the file is too large for a profile</translation>
    </message>
    <message>
        <source>Профиль куба %1 не принят, куб остаётся прежним.
%2</source>
        <translation>The cube profile %1 was not taken; the cube stays as it was.
%2</translation>
    </message>
    <message>
        <source>Профиль куба: %1</source>
        <translation>Cube profile: %1</translation>
    </message>
    <message>
        <source>%1 — не помещается в память платы.</source>
        <translation>%1 — it does not fit in the board&apos;s memory.</translation>
    </message>
    <message>
        <source>Приёмник займёт %1 байт из %2</source>
        <translation>The receiver will take %1 bytes of %2</translation>
    </message>
    <message>
        <source>%1, загрузчик на %2 бод</source>
        <translation>%1, bootloader at %2 baud</translation>
    </message>
    <message>
        <source>Записать в куб</source>
        <translation>Write to Cube</translation>
    </message>
    <message>
        <source>Запись в куб уже идёт.</source>
        <translation>A write to the cube is already under way.</translation>
    </message>
    <message>
        <source>Не указан порт куба.</source>
        <translation>No cube port given.</translation>
    </message>
    <message>
        <source>Ничего не записано: %1</source>
        <translation>Nothing was written: %1</translation>
    </message>
    <message>
        <source>Запись приёмника в куб (%1)…</source>
        <translation>Writing the receiver to the cube (%1)…</translation>
    </message>
    <message>
        <source>Запись анимации в куб (%1)…</source>
        <translation>Writing the animation to the cube (%1)…</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Запись в куб…</source>
        <translation>Writing to the cube…</translation>
    </message>
    <message>
        <source>Приёмник записан в куб (%1).</source>
        <translation>The receiver was written to the cube (%1).</translation>
    </message>
    <message>
        <source>Анимация записана в куб (%1).</source>
        <translation>The animation was written to the cube (%1).</translation>
    </message>
    <message>
        <source>Запись в куб не удалась.</source>
        <translation>Writing to the cube failed.</translation>
    </message>
</context>
<context>
    <name>dover::CubeView</name>
    <message>
        <source>3D-вид</source>
        <translation>3D View</translation>
    </message>
    <message>
        <source>3D-вид куба</source>
        <translation>3D view of the cube</translation>
    </message>
</context>
<context>
    <name>dover::CubeWindow</name>
    <message>
        <source>3D-вид</source>
        <translation>3D View</translation>
    </message>
</context>
<context>
    <name>dover::Dialogs</name>
    <message>
        <source>Подключить куб</source>
        <translation>Connect Cube</translation>
    </message>
    <message>
        <source>&amp;Порт:</source>
        <translation>&amp;Port:</translation>
    </message>
    <message>
        <source>&amp;Скорость (бод):</source>
        <translation>&amp;Speed (baud):</translation>
    </message>
    <message>
        <source>Порты не найдены: введите путь к устройству.</source>
        <translation>No ports found: type the device&apos;s path.</translation>
    </message>
    <message>
        <source>Длительность кадра</source>
        <translation>Frame Duration</translation>
    </message>
    <message>
        <source>По времени кадра: %1 мс</source>
        <translation>By the frame time: %1 ms</translation>
    </message>
    <message>
        <source>Своя:</source>
        <translation>Own:</translation>
    </message>
    <message>
        <source> мс</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>по</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Кадры с</source>
        <translation>Frames from</translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Формат:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Параметры:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>Начало файла:</source>
        <translation>Start of the file:</translation>
    </message>
    <message>
        <source>Экспорт в GIF</source>
        <translation>Export as GIF</translation>
    </message>
    <message>
        <source>Компактная картинка, как при воспроизведении</source>
        <translation>Compact picture, as in playback</translation>
    </message>
    <message>
        <source>Живой 3D-вид</source>
        <translation>Live 3D view</translation>
    </message>
    <message>
        <source>Живой 3D-вид (нет в этой версии)</source>
        <translation>Live 3D view (not in this version)</translation>
    </message>
    <message>
        <source>Повторять без конца</source>
        <translation>Loop forever</translation>
    </message>
    <message>
        <source>Рисунок:</source>
        <translation>Picture:</translation>
    </message>
    <message>
        <source>Масштаб:</source>
        <translation>Scale:</translation>
    </message>
    <message>
        <source>Импорт</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Файл %1 не говорит, как в нём записаны кадры. Отметьте параметры, с которыми его экспортировали:</source>
        <translation>The file %1 does not say how its frames are laid out. Tick the options it was exported with:</translation>
    </message>
    <message>
        <source>Записать в куб</source>
        <translation>Write to Cube</translation>
    </message>
    <message>
        <source>&amp;Анимацию (проигрыватель)</source>
        <translation>&amp;Animation (player)</translation>
    </message>
    <message>
        <source>&amp;Приёмник для живой связи</source>
        <translation>&amp;Receiver for the live link</translation>
    </message>
    <message>
        <source>Записать:</source>
        <translation>Write:</translation>
    </message>
    <message>
        <source>П&amp;орт:</source>
        <translation>P&amp;ort:</translation>
    </message>
    <message>
        <source>Плата:</source>
        <translation>Board:</translation>
    </message>
    <message>
        <source>&amp;Записать</source>
        <translation>&amp;Write</translation>
    </message>
</context>
<context>
    <name>dover::EditorDisplay</name>
    <message>
        <source>Кадр - </source>
        <translation>Frame - </translation>
    </message>
    <message>
        <source>Кадр %1 из %2</source>
        <translation>Frame %1 of %2</translation>
    </message>
    <message>
        <source>%1 мс (задана)</source>
        <translation>%1 ms (set)</translation>
    </message>
    <message>
        <source>%1 мс</source>
        <translation>%1 ms</translation>
    </message>
</context>
<context>
    <name>dover::EffectDialog</name>
    <message>
        <source>Будет вставлено кадров: %1</source>
        <translation>Frames to be inserted: %1</translation>
    </message>
    <message>
        <source>Нет в шрифте: %1 — на их месте будут пробелы.</source>
        <translation>Not in the font: %1 — spaces will stand in their place.</translation>
    </message>
</context>
<context>
    <name>dover::ExportOption</name>
    <message>
        <source>первый светодиод байта — старший бит</source>
        <translation>first LED of a byte: the most significant bit</translation>
    </message>
    <message>
        <source>слои снизу вверх: D первым</source>
        <translation>layers bottom up: D first</translation>
    </message>
    <message>
        <source>инверсия: 0 — светодиод горит</source>
        <translation>inverted: 0 lights an LED</translation>
    </message>
    <message>
        <source>длительности кадров после кадров</source>
        <translation>frame durations after the frames</translation>
    </message>
</context>
<context>
    <name>dover::ExportProfile</name>
    <message>
        <source>Таблица C для AVR (PROGMEM)</source>
        <translation>C table for AVR (PROGMEM)</translation>
    </message>
    <message>
        <source>Таблица ассемблера PIC (dt)</source>
        <translation>PIC assembler table (dt)</translation>
    </message>
    <message>
        <source>Заголовок Arduino</source>
        <translation>Arduino header</translation>
    </message>
    <message>
        <source>Слова слоёв (4 × uint16_t на кадр)</source>
        <translation>Layer words (4 × uint16_t a frame)</translation>
    </message>
    <message>
        <source>Ассемблер AVR для avr-as (.db)</source>
        <translation>AVR assembler for avr-as (.db)</translation>
    </message>
    <message>
        <source>Двоичный файл кадров</source>
        <translation>Binary file of frames</translation>
    </message>
</context>
<context>
    <name>dover::FileProblems</name>
    <message>
        <source>такого файла нет</source>
        <translation>there is no such file</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>this is a folder, not a file</translation>
    </message>
    <message>
        <source>это не обычный файл, а устройство, канал или сокет</source>
        <translation>this is not a regular file but a device, a pipe or a socket</translation>
    </message>
    <message>
        <source>файл пустой: в нём нет ни одного кадра</source>
        <translation>the file is empty: it holds no frame</translation>
    </message>
    <message>
        <source>размер файла %1 байт не делится на 8: это не файл кадров</source>
        <translation>the file&apos;s size of %1 bytes is not a multiple of 8: this is no file of frames</translation>
    </message>
    <message>
        <source>файл слишком большой (%1 байт): открываются файлы не больше %2 МБ</source>
        <translation>the file is too large (%1 bytes): files of up to %2 MB open</translation>
    </message>
    <message>
        <source>файл не читается: %1</source>
        <translation>the file cannot be read: %1</translation>
    </message>
    <message>
        <source>не хватает памяти для %1 кадров</source>
        <translation>not enough memory for %1 frames</translation>
    </message>
    <message>
        <source>это текст (таблица или исходник C, ассемблера), а не файл кадров; его читает импорт</source>
        <translation>this is text (a table or a C or assembler source), not a file of frames; the import reads it</translation>
    </message>
    <message>
        <source>файл не записан: %1</source>
        <translation>the file was not written: %1</translation>
    </message>
</context>
<context>
    <name>dover::FirmwareImage</name>
    <message>
        <source>прошивок для куба нет в этой сборке программы (она собрана без avr-gcc)</source>
        <translation>this build of the program carries no cube firmware (it was built without avr-gcc)</translation>
    </message>
    <message>
        <source>профиль подключения: %1</source>
        <translation>wiring profile: %1</translation>
    </message>
    <message>
        <source>в анимации нет целых кадров</source>
        <translation>the animation holds no whole frames</translation>
    </message>
    <message>
        <source>у каждого кадра должна быть длительность от 1 до 65535 мс</source>
        <translation>every frame needs a duration from 1 to 65535 ms</translation>
    </message>
    <message>
        <source>в анимации %1 кадров: проигрыватель берёт не больше 65535</source>
        <translation>the animation has %1 frames: the player takes no more than 65535</translation>
    </message>
    <message>
        <source>анимация не помещается в память платы: займёт %1 байт из %2</source>
        <translation>the animation does not fit in the board&apos;s memory: it would take %1 bytes of %2</translation>
    </message>
    <message>
        <source>в прошивке нет таблицы подключения: сборка программы испорчена</source>
        <translation>the firmware has no wiring table: this build of the program is broken</translation>
    </message>
    <message>
        <source>Анимация займёт %1 байт из %2</source>
        <translation>The animation will take %1 bytes of %2</translation>
    </message>
</context>
<context>
    <name>dover::FlatLayersView</name>
    <message>
        <source>Светодиод %1 (слой %2)</source>
        <translation>LED %1 (layer %2)</translation>
    </message>
</context>
<context>
    <name>dover::FrameOperations</name>
    <message>
        <source>Не хватает памяти для новых кадров. Анимация осталась прежней.</source>
        <translation>Not enough memory for new frames. The animation is as it was.</translation>
    </message>
    <message>
        <source>Вставить пустой кадр</source>
        <translation>Insert Blank Frame</translation>
    </message>
    <message>
        <source>Дублировать кадр</source>
        <translation>Duplicate Frame</translation>
    </message>
    <message>
        <source>Удалить кадр</source>
        <translation>Delete Frame</translation>
    </message>
    <message>
        <source>Переместить раньше</source>
        <translation>Move Earlier</translation>
    </message>
    <message>
        <source>Переместить позже</source>
        <translation>Move Later</translation>
    </message>
    <message>
        <source>Очистить кадр</source>
        <translation>Clear Frame</translation>
    </message>
    <message>
        <source>Заполнить кадр</source>
        <translation>Fill Frame</translation>
    </message>
    <message>
        <source>Буфер обмена не содержит кадров</source>
        <translation>The clipboard holds no frames</translation>
    </message>
    <message>
        <source>Вставить кадр</source>
        <translation>Paste Frame</translation>
    </message>
    <message>
        <source>Вставить кадры</source>
        <translation>Paste Frames</translation>
    </message>
    <message>
        <source>Длительность кадра</source>
        <translation>Frame Duration</translation>
    </message>
    <message>
        <source>Длительность кадров</source>
        <translation>Frame Durations</translation>
    </message>
    <message>
        <source>Дублировать кадры</source>
        <translation>Duplicate Frames</translation>
    </message>
    <message>
        <source>Удалить кадры</source>
        <translation>Delete Frames</translation>
    </message>
    <message>
        <source>Переместить кадры</source>
        <translation>Move Frames</translation>
    </message>
    <message>
        <source>Не хватает памяти, чтобы это можно было отменить. Анимация осталась прежней.</source>
        <translation>Not enough memory to make this undoable. The animation is as it was.</translation>
    </message>
    <message>
        <source>%1 (все кадры)</source>
        <translation>%1 (all frames)</translation>
    </message>
    <message>
        <source>%1 (выделенные кадры)</source>
        <translation>%1 (selected frames)</translation>
    </message>
</context>
<context>
    <name>dover::FrameStrip</name>
    <message>
        <source>%1 мс</source>
        <translation>%1 ms</translation>
    </message>
    <message numerus="yes">
        <source>Выделено кадров: %n</source>
        <translation>
            <numerusform>Frames selected: %n</numerusform>
            <numerusform>Frames selected: %n</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>dover::FrameTimeInput</name>
    <message>
        <source>Время кадра</source>
        <translation>Frame Time</translation>
    </message>
</context>
<context>
    <name>dover::GifExport</name>
    <message>
        <source>картинка светодиода не читается: %1</source>
        <translation>the LED picture cannot be read: %1</translation>
    </message>
    <message>
        <source>масштаб GIF — целое число от 1 до %1, а не «%2»</source>
        <translation>the GIF scale is a whole number from 1 to %1, not “%2”</translation>
    </message>
    <message>
        <source>у GIF нет параметра %1 (есть canvas, 3d, scale=N, loop, no-loop)</source>
        <translation>GIF has no option %1 (there are canvas, 3d, scale=N, loop, no-loop)</translation>
    </message>
    <message>
        <source>кадров %1, длительностей %2</source>
        <translation>%1 frames, %2 durations</translation>
    </message>
    <message>
        <source>живого 3D-вида для GIF в этой версии нет</source>
        <translation>no live 3D view for GIF in this version</translation>
    </message>
</context>
<context>
    <name>dover::GifWriter</name>
    <message>
        <source>размер картинки %1 × %2 не годится для GIF</source>
        <translation>a picture size of %1 × %2 does not suit GIF</translation>
    </message>
    <message>
        <source>в палитре %1 цветов, а GIF берёт от 1 до 256</source>
        <translation>the palette has %1 colours, and GIF takes 1 to 256</translation>
    </message>
    <message>
        <source>кадров %1, длительностей %2</source>
        <translation>%1 frames, %2 durations</translation>
    </message>
    <message>
        <source>число повторов %1 вне пределов от 0 до 65536</source>
        <translation>the repeat count %1 is outside 0 to 65536</translation>
    </message>
    <message>
        <source>в кадре %1 точек, а не %2</source>
        <translation>the frame has %1 pixels, not %2</translation>
    </message>
    <message>
        <source>в кадре есть цвет вне палитры</source>
        <translation>the frame has a colour outside the palette</translation>
    </message>
</context>
<context>
    <name>dover::HardwareProfile</name>
    <message>
        <source>нужно имя вывода Arduino в кавычках (D0–D13, A0–A5)</source>
        <translation>an Arduino pin name in quotes is needed (D0–D13, A0–A5)</translation>
    </message>
    <message>
        <source>неизвестный вывод «%1»: бывают D0–D13 и A0–A5</source>
        <translation>unknown pin “%1”: there are D0–D13 and A0–A5</translation>
    </message>
    <message>
        <source>неизвестный вывод %1: бывают D0–D13 и A0–A5</source>
        <translation>unknown pin %1: there are D0–D13 and A0–A5</translation>
    </message>
    <message>
        <source>вывод %1 уже занят: %2</source>
        <translation>pin %1 is taken already: %2</translation>
    </message>
    <message>
        <source>в цепочке бывает от 1 до %1 регистров 74HC595, а не %2</source>
        <translation>a chain has 1 to %1 74HC595 registers, not %2</translation>
    </message>
    <message>
        <source>вывод %1 уже ведёт цепочку 74HC595 (%2)</source>
        <translation>pin %1 drives the 74HC595 chain already (%2)</translation>
    </message>
    <message>
        <source>выход %1 цепочки уже занят: %2</source>
        <translation>output %1 of the chain is taken already: %2</translation>
    </message>
    <message>
        <source>вывод %1 нужен приёмнику для последовательного порта (D0 и D1 — RX и TX); проигрыватель с таким подключением работает</source>
        <translation>the receiver needs pin %1 for the serial port (D0 and D1 are RX and TX); the player works with this wiring</translation>
    </message>
    <message>
        <source>не читается как JSON (%1, символ %2)</source>
        <translation>cannot be read as JSON (%1, character %2)</translation>
    </message>
    <message>
        <source>профиль подключения — объект JSON { … }</source>
        <translation>a wiring profile is a JSON object { … }</translation>
    </message>
    <message>
        <source>нужно &quot;%1&quot;: это не профиль подключения куба</source>
        <translation>&quot;%1&quot; is needed: this is not a cube wiring profile</translation>
    </message>
    <message>
        <source>версия %1 не поддерживается: программа читает версию %2</source>
        <translation>version %1 is not supported: the program reads version %2</translation>
    </message>
    <message>
        <source>нужен номер версии, %1</source>
        <translation>a version number is needed, %1</translation>
    </message>
    <message>
        <source>нужно &quot;uno&quot;, &quot;nano&quot; или &quot;nano-old&quot;</source>
        <translation>&quot;uno&quot;, &quot;nano&quot; or &quot;nano-old&quot; is needed</translation>
    </message>
    <message>
        <source>нужен список из 4 выводов: слои A (верхний) — D (нижний)</source>
        <translation>a list of 4 pins is needed: layers A (top) to D (bottom)</translation>
    </message>
    <message>
        <source>нужно &quot;high&quot; или &quot;low&quot;</source>
        <translation>&quot;high&quot; or &quot;low&quot; is needed</translation>
    </message>
    <message>
        <source>нужен объект {&quot;data&quot;, &quot;clock&quot;, &quot;latch&quot;, &quot;registers&quot;}</source>
        <translation>an object {&quot;data&quot;, &quot;clock&quot;, &quot;latch&quot;, &quot;registers&quot;} is needed</translation>
    </message>
    <message>
        <source>нужно число регистров 74HC595 в цепочке, от 1 до %1</source>
        <translation>the number of 74HC595 registers in the chain is needed, 1 to %1</translation>
    </message>
    <message>
        <source>нужен список из 16 столбцов: вывод Arduino или выход цепочки 74HC595 для каждого</source>
        <translation>a list of 16 columns is needed: an Arduino pin or a 74HC595 chain output for each</translation>
    </message>
    <message>
        <source>с цепочкой 74HC595 (shift) столбец — номер её выхода, а не вывод Arduino</source>
        <translation>with a 74HC595 chain (shift) a column is the number of its output, not an Arduino pin</translation>
    </message>
    <message>
        <source>нужен номер выхода цепочки 74HC595, от 0 до %1</source>
        <translation>the number of a 74HC595 chain output is needed, 0 to %1</translation>
    </message>
    <message>
        <source>номер выхода 74HC595 требует цепочки: добавьте &quot;shift&quot;</source>
        <translation>a 74HC595 output number needs a chain: add &quot;shift&quot;</translation>
    </message>
    <message>
        <source>Плата: %1 (ATmega328P, 16 МГц, загрузчик на %2 бод)</source>
        <translation>Board: %1 (ATmega328P, 16 MHz, bootloader at %2 baud)</translation>
    </message>
    <message>
        <source>высокий</source>
        <translation>high</translation>
    </message>
    <message>
        <source>низкий</source>
        <translation>low</translation>
    </message>
    <message>
        <source>Слои (включает %1 уровень):</source>
        <translation>Layers (switched on by a %1 level):</translation>
    </message>
    <message>
        <source>Столбцы (зажигает %1 уровень), ряд 0 — задний, столбец 0 — левый:</source>
        <translation>Columns (lit by a %1 level), row 0 at the back, column 0 on the left:</translation>
    </message>
    <message>
        <source>выход %1</source>
        <translation>output %1</translation>
    </message>
    <message>
        <source>выхода %1 нет: у цепочки выходы 0–%2</source>
        <translation>there is no output %1: the chain has outputs 0–%2</translation>
    </message>
    <message>
        <source>Цепочка 74HC595 (регистров: %1): данные %2, тактирование %3, защёлка %4</source>
        <translation>A 74HC595 chain (%1 registers): data %2, clock %3, latch %4</translation>
    </message>
</context>
<context>
    <name>dover::LayerEditor</name>
    <message>
        <source>Переключить светодиод</source>
        <translation>Toggle LED</translation>
    </message>
    <message>
        <source>Изменить байт</source>
        <translation>Change byte</translation>
    </message>
</context>
<context>
    <name>dover::LiveCube</name>
    <message>
        <source>Не указан порт куба.</source>
        <translation>No cube port given.</translation>
    </message>
    <message>
        <source>Скорость %1 бод не подходит: возможна от %2 до %3.</source>
        <translation>A rate of %1 baud does not suit: %2 to %3 will do.</translation>
    </message>
    <message>
        <source>Куб</source>
        <translation>Cube</translation>
    </message>
    <message>
        <source>Куб: %1</source>
        <translation>Cube: %1</translation>
    </message>
    <message>
        <source>Куб отключён</source>
        <translation>Cube disconnected</translation>
    </message>
    <message>
        <source>Куб: %1 — подключение…</source>
        <translation>Cube: %1 — connecting…</translation>
    </message>
    <message>
        <source>Куб: %1 — %2</source>
        <translation>Cube: %1 — %2</translation>
    </message>
    <message>
        <source>Куб не отвечает</source>
        <translation>The cube does not answer</translation>
    </message>
</context>
<context>
    <name>dover::Menus</name>
    <message>
        <source>&amp;Подключить…</source>
        <translation>&amp;Connect…</translation>
    </message>
    <message>
        <source>&amp;Отключить</source>
        <translation>&amp;Disconnect</translation>
    </message>
    <message>
        <source>Показывать на &amp;кубе</source>
        <translation>Show on Cu&amp;be</translation>
    </message>
    <message>
        <source>Все &amp;включены</source>
        <translation>All &amp;On</translation>
    </message>
    <message>
        <source>Все в&amp;ыключены</source>
        <translation>All O&amp;ff</translation>
    </message>
    <message>
        <source>По &amp;слоям</source>
        <translation>By &amp;Layers</translation>
    </message>
    <message>
        <source>По с&amp;толбцам</source>
        <translation>By &amp;Columns</translation>
    </message>
    <message>
        <source>Ку&amp;б</source>
        <translation>Cu&amp;be</translation>
    </message>
    <message>
        <source>&amp;Тест</source>
        <translation>&amp;Test</translation>
    </message>
    <message>
        <source>&amp;Новая</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Открыть…</source>
        <translation>&amp;Open…</translation>
    </message>
    <message>
        <source>Последние &amp;файлы</source>
        <translation>Recent &amp;Files</translation>
    </message>
    <message>
        <source>&amp;Сохранить</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Сохранить &amp;как…</source>
        <translation>Save &amp;As…</translation>
    </message>
    <message>
        <source>&amp;Импорт…</source>
        <translation>&amp;Import…</translation>
    </message>
    <message>
        <source>&amp;Экспорт…</source>
        <translation>&amp;Export…</translation>
    </message>
    <message>
        <source>Экспорт в &amp;GIF…</source>
        <translation>Export as &amp;GIF…</translation>
    </message>
    <message>
        <source>В&amp;ыход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Отменить</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Повторить</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>Вы&amp;резать кадр</source>
        <translation>Cu&amp;t Frame</translation>
    </message>
    <message>
        <source>&amp;Копировать кадр</source>
        <translation>&amp;Copy Frame</translation>
    </message>
    <message>
        <source>&amp;Вставить кадр</source>
        <translation>&amp;Paste Frame</translation>
    </message>
    <message>
        <source>О&amp;чистить кадр</source>
        <translation>Cl&amp;ear Frame</translation>
    </message>
    <message>
        <source>&amp;Заполнить кадр</source>
        <translation>&amp;Fill Frame</translation>
    </message>
    <message>
        <source>&amp;Инвертировать кадр</source>
        <translation>&amp;Invert Frame</translation>
    </message>
    <message>
        <source>Слой &amp;A</source>
        <translation>Layer &amp;A</translation>
    </message>
    <message>
        <source>Слой &amp;B</source>
        <translation>Layer &amp;B</translation>
    </message>
    <message>
        <source>Слой &amp;C</source>
        <translation>Layer &amp;C</translation>
    </message>
    <message>
        <source>Слой &amp;D</source>
        <translation>Layer &amp;D</translation>
    </message>
    <message>
        <source>Вставить &amp;пустой кадр</source>
        <translation>Insert &amp;Blank Frame</translation>
    </message>
    <message>
        <source>&amp;Дублировать кадр</source>
        <translation>&amp;Duplicate Frame</translation>
    </message>
    <message>
        <source>&amp;Удалить кадр</source>
        <translation>De&amp;lete Frame</translation>
    </message>
    <message>
        <source>Д&amp;лительность кадра…</source>
        <translation>Frame D&amp;uration…</translation>
    </message>
    <message>
        <source>Переместить &amp;раньше</source>
        <translation>Move &amp;Earlier</translation>
    </message>
    <message>
        <source>Переместить по&amp;зже</source>
        <translation>Move La&amp;ter</translation>
    </message>
    <message>
        <source>Пред&amp;ыдущий</source>
        <translation>P&amp;revious</translation>
    </message>
    <message>
        <source>&amp;Следующий</source>
        <translation>&amp;Next</translation>
    </message>
    <message>
        <source>П&amp;ервый</source>
        <translation>&amp;First</translation>
    </message>
    <message>
        <source>Последн&amp;ий</source>
        <translation>L&amp;ast</translation>
    </message>
    <message>
        <source>&amp;Воспроизвести</source>
        <translation>&amp;Play</translation>
    </message>
    <message>
        <source>&amp;Остановить</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>&amp;Сочетания клавиш</source>
        <translation>&amp;Keyboard Shortcuts</translation>
    </message>
    <message>
        <source>&amp;О программе</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Dover 4V4I4, версия %1

Редактор световых анимаций для светодиодного куба 4×4×4: кадры, воспроизведение, 3D-просмотр, файлы .444 и таблицы для прошивки AVR и PIC.

Лицензия: GNU GPL версии 3 или любой более поздней версии (%2). Программа распространяется без каких-либо гарантий.</source>
        <translation>Dover 4V4I4, version %1

A light animation editor for 4×4×4 LED cubes: frames, playback, 3D preview, .444 files and firmware tables for AVR and PIC.

Licence: GNU GPL version 3 or any later version (%2). The program comes with no warranty of any kind.</translation>
    </message>
    <message>
        <source>Включить &amp;слой</source>
        <translation>Light &amp;Layer</translation>
    </message>
    <message>
        <source>В&amp;ыключить слой</source>
        <translation>&amp;Darken Layer</translation>
    </message>
    <message>
        <source>С &amp;переносом</source>
        <translation>&amp;Wrap Around</translation>
    </message>
    <message>
        <source>&amp;Язык</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>&amp;Предыдущий кадр (калька)</source>
        <translation>&amp;Previous Frame (Onion Skin)</translation>
    </message>
    <message>
        <source>&amp;3D-вид</source>
        <translation>&amp;3D View</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Кадр</source>
        <translation>F&amp;rame</translation>
    </message>
    <message>
        <source>П&amp;реобразования</source>
        <translation>&amp;Transforms</translation>
    </message>
    <message>
        <source>&amp;Эффекты</source>
        <translation>Effe&amp;cts</translation>
    </message>
    <message>
        <source>&amp;Вид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Масштаб</source>
        <translation>&amp;Zoom</translation>
    </message>
    <message>
        <source>&amp;100 %</source>
        <translation>&amp;100%</translation>
    </message>
    <message>
        <source>1&amp;50 %</source>
        <translation>1&amp;50%</translation>
    </message>
    <message>
        <source>&amp;200 %</source>
        <translation>&amp;200%</translation>
    </message>
    <message>
        <source>&amp;300 %</source>
        <translation>&amp;300%</translation>
    </message>
    <message>
        <source>По &amp;размеру окна</source>
        <translation>&amp;Fit to Window</translation>
    </message>
    <message>
        <source>&amp;Слои рядом</source>
        <translation>&amp;Layers Side by Side</translation>
    </message>
    <message>
        <source>&amp;Лента кадров</source>
        <translation>&amp;Frame Strip</translation>
    </message>
    <message>
        <source>Про&amp;филь куба…</source>
        <translation>Cube &amp;Profile…</translation>
    </message>
    <message>
        <source>&amp;Записать в куб…</source>
        <translation>&amp;Write to Cube…</translation>
    </message>
    <message>
        <source>&amp;Настройка куба…</source>
        <translation>Cube &amp;Setup…</translation>
    </message>
    <message>
        <source>Экспорт скетча &amp;Arduino…</source>
        <translation>Export &amp;Arduino Sketch…</translation>
    </message>
    <message>
        <source>&amp;Скрипт</source>
        <translation>&amp;Script</translation>
    </message>
    <message>
        <source>Вы&amp;делить все кадры</source>
        <translation>Select &amp;All Frames</translation>
    </message>
    <message>
        <source>Только &amp;текущий кадр</source>
        <translation>Only the &amp;Current Frame</translation>
    </message>
    <message>
        <source>Выделение &amp;назад</source>
        <translation>Extend Selection &amp;Back</translation>
    </message>
    <message>
        <source>Выделение впер&amp;ёд</source>
        <translation>Extend Selection &amp;Forward</translation>
    </message>
    <message>
        <source>Мини&amp;атюры</source>
        <translation>&amp;Thumbnails</translation>
    </message>
    <message>
        <source>&amp;Слои</source>
        <translation>&amp;Layers</translation>
    </message>
    <message>
        <source>&amp;Куб</source>
        <translation>&amp;Cube</translation>
    </message>
    <message>
        <source>Отметить &amp;долю</source>
        <translation>Mark a &amp;Beat</translation>
    </message>
    <message>
        <source>&amp;Метроном</source>
        <translation>&amp;Metronome</translation>
    </message>
    <message>
        <source>&amp;Музыка…</source>
        <translation>&amp;Music…</translation>
    </message>
    <message>
        <source>Сме&amp;щение музыки…</source>
        <translation>Music o&amp;ffset…</translation>
    </message>
    <message>
        <source>У&amp;брать музыку</source>
        <translation>Re&amp;move Music</translation>
    </message>
    <message>
        <source>Подо&amp;гнать к долям…</source>
        <translation>&amp;Fit to Beats…</translation>
    </message>
    <message>
        <source>Вставить &amp;кадры по долям…</source>
        <translation>Insert Frames on &amp;Beats…</translation>
    </message>
    <message>
        <source>Лента кадров по &amp;времени</source>
        <translation>Frame Strip by Ti&amp;me</translation>
    </message>
</context>
<context>
    <name>dover::MusicEdits</name>
    <message>
        <source>Музыка</source>
        <translation>Music</translation>
    </message>
    <message>
        <source>Музыка (*.wav *.flac *.ogg *.oga *.opus *.mp3);;Все файлы (*)</source>
        <translation>Music (*.wav *.flac *.ogg *.oga *.opus *.mp3);;All files (*)</translation>
    </message>
    <message>
        <source>Музыку %1 не удалось открыть: %2.

Анимация осталась прежней.</source>
        <translation>The music %1 could not be opened: %2.

The animation is unchanged.</translation>
    </message>
    <message>
        <source>Прикрепить музыку</source>
        <translation>Attach Music</translation>
    </message>
    <message>
        <source>Музыка прикреплена: %1. Её сохранит только проект .d444 (Файл → Сохранить как…)</source>
        <translation>Music attached: %1. Only a .d444 project keeps it (File → Save As…)</translation>
    </message>
    <message>
        <source>Доли найдены</source>
        <translation>Beats Found</translation>
    </message>
    <message>
        <source>Убрать музыку</source>
        <translation>Remove Music</translation>
    </message>
    <message>
        <source>Смещение музыки</source>
        <translation>Music Offset</translation>
    </message>
    <message>
        <source>На сколько картинка отстаёт от звука: задержка куба и колонок. Меньше нуля — картинка опережает звук.</source>
        <translation>How far the pictures run behind the sound: the delay of the cube and the speakers. Below zero the pictures run ahead of the sound.</translation>
    </message>
    <message>
        <source>Смещение:</source>
        <translation>Offset:</translation>
    </message>
    <message>
        <source> мс</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>каждую долю</source>
        <translation>every beat</translation>
    </message>
    <message>
        <source>каждую 2-ю долю</source>
        <translation>every 2nd beat</translation>
    </message>
    <message>
        <source>каждую 4-ю долю</source>
        <translation>every 4th beat</translation>
    </message>
    <message>
        <source>начала звуков</source>
        <translation>the onsets</translation>
    </message>
    <message>
        <source>Подогнать к долям</source>
        <translation>Fit to Beats</translation>
    </message>
    <message>
        <source>Границы выделенных кадров встанут на:</source>
        <translation>The selected frames&apos; boundaries go on:</translation>
    </message>
    <message>
        <source>Музыка ещё читается: начала звуков будут известны, когда она прочитается.</source>
        <translation>The music is still being read: its onsets will be known when it has been read.</translation>
    </message>
    <message>
        <source>Начала звуков неизвестны: музыка не прочитана.</source>
        <translation>The onsets are not known: the music has not been read.</translation>
    </message>
    <message>
        <source>В музыке не найдено начал звуков: подгонять не к чему.</source>
        <translation>No onsets were found in the music: there is nothing to fit to.</translation>
    </message>
    <message>
        <source>У музыки нет долей: подгонять не к чему.</source>
        <translation>The music has no beats: there is nothing to fit to.</translation>
    </message>
    <message>
        <source>Выделенные кадры начинаются после последней доли: подгонять не к чему.</source>
        <translation>The selected frames start after the last beat: there is nothing to fit to.</translation>
    </message>
    <message>
        <source>Кадры уже стоят на долях</source>
        <translation>The frames are on the beats already</translation>
    </message>
    <message>
        <source>Вставить кадры по долям</source>
        <translation>Insert Frames on Beats</translation>
    </message>
    <message>
        <source>Пустой кадр на каждую долю музыки от «С» до «По»; кадры встанут после текущего.</source>
        <translation>An empty frame for each beat of the music from “From” to “To”; the frames go after the current one.</translation>
    </message>
    <message>
        <source>С:</source>
        <translation>From:</translation>
    </message>
    <message>
        <source>По:</source>
        <translation>To:</translation>
    </message>
    <message>
        <source>У музыки нет долей: вставлять не по чему.</source>
        <translation>The music has no beats: there is nothing to insert on.</translation>
    </message>
    <message>
        <source>Между %1 и %2 нет ни одной доли: кадры не вставлены.</source>
        <translation>There is no beat between %1 and %2: no frames were inserted.</translation>
    </message>
</context>
<context>
    <name>dover::Playback</name>
    <message>
        <source>Добавить пустой кадрик ?</source>
        <translation>Add an empty frame ?</translation>
    </message>
    <message>
        <source>Добавить кадр</source>
        <translation>Add Frame</translation>
    </message>
    <message>
        <source>Не хватает памяти для нового кадра. Кадр не добавлен.</source>
        <translation>Not enough memory for a new frame. No frame was added.</translation>
    </message>
    <message>
        <source>Отметить долю</source>
        <translation>Mark a Beat</translation>
    </message>
</context>
<context>
    <name>dover::ProjectFormat</name>
    <message>
        <source>файл стал короче во время чтения</source>
        <translation>the file became shorter while it was read</translation>
    </message>
    <message>
        <source>в файле проекта нет кадров</source>
        <translation>the project file holds no frames</translation>
    </message>
    <message>
        <source>кадры занимают %1 байт — это не целое число кадров по 8</source>
        <translation>the frames take %1 bytes, which is not a whole number of 8-byte frames</translation>
    </message>
    <message>
        <source>длительностей %1, а кадров %2</source>
        <translation>%1 durations, but %2 frames</translation>
    </message>
    <message>
        <source>раздел времени кадра повреждён</source>
        <translation>the frame time section is damaged</translation>
    </message>
    <message>
        <source>имя анимации — не текст UTF-8</source>
        <translation>the animation&apos;s name is not UTF-8 text</translation>
    </message>
    <message>
        <source>раздел профиля экспорта повреждён</source>
        <translation>the export profile section is damaged</translation>
    </message>
    <message>
        <source>раздел восстановления повреждён</source>
        <translation>the recovery section is damaged</translation>
    </message>
    <message>
        <source>это не файл проекта dover444</source>
        <translation>this is not a dover444 project file</translation>
    </message>
    <message>
        <source>файл проекта версии %1, а эта программа читает версию %2</source>
        <translation>the project file is of version %1, and this program reads version %2</translation>
    </message>
    <message>
        <source>файл проекта обрезан или дописан: по заголовку в нём %1 байт, а на деле %2</source>
        <translation>the project file is cut short or added to: its header says %1 bytes, and it holds %2</translation>
    </message>
    <message>
        <source>файл проекта слишком большой (%1 байт): открываются файлы не больше %2 МБ</source>
        <translation>the project file is too large (%1 bytes): files of up to %2 MB open</translation>
    </message>
    <message>
        <source>файл проекта повреждён: раздел в байте %1 обрезан</source>
        <translation>the project file is damaged: the section at byte %1 is cut short</translation>
    </message>
    <message>
        <source>файл проекта повреждён: раздел %1 в байте %2 длиннее файла</source>
        <translation>the project file is damaged: section %1 at byte %2 runs past the end of the file</translation>
    </message>
    <message>
        <source>файл проекта повреждён: раздел %1 повторяется</source>
        <translation>the project file is damaged: section %1 appears twice</translation>
    </message>
    <message>
        <source>файл проекта повреждён: раздел %1 слишком длинный</source>
        <translation>the project file is damaged: section %1 is too long</translation>
    </message>
    <message>
        <source>длительностей не целое число: раздел TIME в %1 байт</source>
        <translation>the durations are not a whole number: the TIME section has %1 bytes</translation>
    </message>
    <message>
        <source>файл проекта повреждён: контрольная сумма не сходится</source>
        <translation>the project file is damaged: the checksum does not match</translation>
    </message>
    <message>
        <source>раздел скриптов эффектов повреждён</source>
        <translation>the effect scripts section is damaged</translation>
    </message>
    <message>
        <source>раздел музыки повреждён</source>
        <translation>the music section is damaged</translation>
    </message>
</context>
<context>
    <name>dover::RecoveryKeeper</name>
    <message>
        <source>Файл восстановления не записан: %1</source>
        <translation>The recovery file was not written: %1</translation>
    </message>
    <message>
        <source>в нём нет сведений о восстанавливаемой анимации</source>
        <translation>it holds nothing about the animation to restore</translation>
    </message>
    <message>
        <source>Файл восстановления несохранённой анимации повреждён и не может быть восстановлен:
%1

%2

%3</source>
        <translation>The recovery file of an unsaved animation is damaged and cannot be restored:
%1

%2

%3</translation>
    </message>
    <message>
        <source>Он переименован в %1.</source>
        <translation>It has been renamed to %1.</translation>
    </message>
    <message>
        <source>Его не удалось переименовать.</source>
        <translation>It could not be renamed.</translation>
    </message>
    <message>
        <source>без имени</source>
        <translation>untitled</translation>
    </message>
    <message>
        <source>Найдена несохранённая анимация (%1, %2). Восстановить?</source>
        <translation>An unsaved animation was found (%1, %2). Restore it?</translation>
    </message>
</context>
<context>
    <name>dover::ReplaceFile</name>
    <message>
        <source>он защищён от записи</source>
        <translation>it is write-protected</translation>
    </message>
</context>
<context>
    <name>dover::Script</name>
    <message>
        <source>Скрипт остановлен: он выполнялся дольше %1 с</source>
        <translation>Script stopped: it ran for longer than %1 s</translation>
    </message>
    <message>
        <source>Скрипт остановлен: он занял больше %1 МБ памяти</source>
        <translation>Script stopped: it took more than %1 MB of memory</translation>
    </message>
    <message>
        <source>Скрипт остановлен</source>
        <translation>Script stopped</translation>
    </message>
    <message>
        <source>ошибка в записи скрипта: %1</source>
        <translation>syntax error: %1</translation>
    </message>
    <message>
        <source>значение вне допустимого: %1</source>
        <translation>value out of range: %1</translation>
    </message>
    <message>
        <source>ошибка при выполнении: %1: %2</source>
        <translation>error while running: %1: %2</translation>
    </message>
    <message>
        <source>скрипт бросил исключение: %1</source>
        <translation>the script threw an exception: %1</translation>
    </message>
    <message>
        <source>слишком большой массив или строка: %1 элементов, можно не больше %2</source>
        <translation>array or string too large: %1 elements, at most %2 allowed</translation>
    </message>
    <message>
        <source>скрипт не определяет ни led(x, y, z, t), ни frame(t)</source>
        <translation>the script defines neither led(x, y, z, t) nor frame(t)</translation>
    </message>
    <message>
        <source>строка %1, столбец %2: %3</source>
        <translation>line %1, column %2: %3</translation>
    </message>
    <message>
        <source>число</source>
        <translation>a number</translation>
    </message>
    <message>
        <source>строка</source>
        <translation>a string</translation>
    </message>
    <message>
        <source>массив</source>
        <translation>an array</translation>
    </message>
    <message>
        <source>объект</source>
        <translation>an object</translation>
    </message>
    <message>
        <source>функция</source>
        <translation>a function</translation>
    </message>
    <message>
        <source>frame(%1) вернула %2, а нужен массив из 8 или 64 чисел</source>
        <translation>frame(%1) returned %2, but an array of 8 or 64 numbers is needed</translation>
    </message>
    <message>
        <source>frame(%1): байт %2 — %3, а нужно целое число от 0 до 255</source>
        <translation>frame(%1): byte %2 is %3, but a whole number from 0 to 255 is needed</translation>
    </message>
    <message numerus="yes">
        <source>frame(%1) вернула %n чисел, нужно 8 или 64</source>
        <translation>
            <numerusform>frame(%1) returned %n number, 8 or 64 are needed</numerusform>
            <numerusform>frame(%1) returned %n numbers, 8 or 64 are needed</numerusform>
        </translation>
    </message>
    <message>
        <source>duration(%1) вернула %2, а нужно число миллисекунд от %3 до %4</source>
        <translation>duration(%1) returned %2, but a number of milliseconds from %3 to %4 is needed</translation>
    </message>
    <message>
        <source>кадров должно быть от 1 до %1, а не %2</source>
        <translation>the number of frames must be from 1 to %1, not %2</translation>
    </message>
    <message>
        <source>var frames = %1, а нужно целое число от 1 до %2</source>
        <translation>var frames = %1, but a whole number from 1 to %2 is needed</translation>
    </message>
    <message>
        <source>Скрипты не выполняются: не загружен модуль %1</source>
        <translation>Scripts cannot run: the module %1 is not loaded</translation>
    </message>
</context>
<context>
    <name>dover::ScriptWindow</name>
    <message>
        <source>Волна</source>
        <translation>Wave</translation>
    </message>
    <message>
        <source>Дождь</source>
        <translation>Rain</translation>
    </message>
    <message>
        <source>Растущая сфера</source>
        <translation>Growing sphere</translation>
    </message>
    <message>
        <source>Змейка</source>
        <translation>Snake</translation>
    </message>
    <message>
        <source>Вращающаяся плоскость</source>
        <translation>Rotating plane</translation>
    </message>
    <message>
        <source>Искры (random)</source>
        <translation>Sparkle (random)</translation>
    </message>
    <message>
        <source>Синус в 3D</source>
        <translation>3D sine</translation>
    </message>
    <message>
        <source>Падающий песок (previous)</source>
        <translation>Falling sand (previous)</translation>
    </message>
    <message>
        <source>Бегущая строка</source>
        <translation>Text scroller</translation>
    </message>
    <message>
        <source>файла нет</source>
        <translation>there is no such file</translation>
    </message>
    <message>
        <source>он больше 1 МБ, а скрипт может быть не длиннее</source>
        <translation>it is larger than 1 MB, the longest a script may be</translation>
    </message>
    <message>
        <source>это не текст в кодировке UTF-8</source>
        <translation>it is not UTF-8 text</translation>
    </message>
    <message>
        <source>Эффект</source>
        <translation>Effect</translation>
    </message>
    <message>
        <source>Скрипт эффекта</source>
        <translation>Effect script</translation>
    </message>
    <message>
        <source>&amp;Скрипт</source>
        <translation>&amp;Script</translation>
    </message>
    <message>
        <source>Скрипты &amp;анимации</source>
        <translation>&amp;Animation&apos;s scripts</translation>
    </message>
    <message>
        <source>&amp;Примеры</source>
        <translation>E&amp;xamples</translation>
    </message>
    <message>
        <source>&amp;Открыть файл…</source>
        <translation>&amp;Open file…</translation>
    </message>
    <message>
        <source>Сохранить в &amp;файл…</source>
        <translation>Save to &amp;file…</translation>
    </message>
    <message>
        <source>&amp;Сохранить в анимации</source>
        <translation>&amp;Keep in the animation</translation>
    </message>
    <message>
        <source>&amp;Закрыть</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Название:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Кадров:</source>
        <translation>Frames:</translation>
    </message>
    <message>
        <source>как в скрипте</source>
        <translation>as the script says</translation>
    </message>
    <message>
        <source>Сколько кадров сделать; «как в скрипте» — по var frames, иначе 16</source>
        <translation>How many frames to make; “as the script says”: its var frames, else 16</translation>
    </message>
    <message>
        <source>Зерно:</source>
        <translation>Seed:</translation>
    </message>
    <message>
        <source>Зерно random(): одно зерно — одни и те же кадры</source>
        <translation>The seed of random(): the same seed gives the same frames</translation>
    </message>
    <message>
        <source>&amp;Вставить</source>
        <translation>&amp;Insert</translation>
    </message>
    <message>
        <source>Вставить кадры скрипта после текущего кадра</source>
        <translation>Insert the script&apos;s frames after the current frame</translation>
    </message>
    <message numerus="yes">
        <source>Скрипт сделал %n кадр(ов)</source>
        <translation>
            <numerusform>The script made %n frame</numerusform>
            <numerusform>The script made %n frames</numerusform>
        </translation>
    </message>
    <message>
        <source>Скрипт «%1» уже сохранён в анимации</source>
        <translation>The script “%1” is already kept in the animation</translation>
    </message>
    <message>
        <source>Сохранить скрипт «%1»</source>
        <translation>Keep the script “%1”</translation>
    </message>
    <message>
        <source>Скрипт «%1» сохранён в анимации; он запишется в проект при сохранении</source>
        <translation>The script “%1” is kept in the animation; saving the project writes it</translation>
    </message>
    <message>
        <source>Скрипт «%1» сохранён в анимации до конца работы: файл .444 не хранит скрипты, их хранит проект .d444</source>
        <translation>The script “%1” is kept in the animation for this session: a .444 file keeps no scripts, a .d444 project does</translation>
    </message>
    <message>
        <source>Кадры не вставлены: в скрипте ошибка.

%1</source>
        <translation>No frames inserted: the script has an error.

%1</translation>
    </message>
    <message>
        <source>Вставить эффект «%1»</source>
        <translation>Insert the effect “%1”</translation>
    </message>
    <message numerus="yes">
        <source>Вставлено кадров: %n</source>
        <translation>
            <numerusform>%n frame inserted</numerusform>
            <numerusform>%n frames inserted</numerusform>
        </translation>
    </message>
    <message>
        <source>Открыть скрипт</source>
        <translation>Open script</translation>
    </message>
    <message>
        <source>Скрипты JavaScript (*.js);;Все файлы (*)</source>
        <translation>JavaScript scripts (*.js);;All files (*)</translation>
    </message>
    <message>
        <source>Скрипт %1 не открыт: %2.</source>
        <translation>The script %1 was not opened: %2.</translation>
    </message>
    <message>
        <source>Сохранить скрипт</source>
        <translation>Save script</translation>
    </message>
    <message>
        <source>Скрипты JavaScript (*.js)</source>
        <translation>JavaScript scripts (*.js)</translation>
    </message>
    <message>
        <source>Скрипт не сохранён в %1: %2.

Прежний файл с этим именем остался как был.</source>
        <translation>The script was not saved to %1: %2.

The previous file of that name is as it was.</translation>
    </message>
    <message>
        <source>Сохранено: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>(нет скриптов)</source>
        <translation>(no scripts)</translation>
    </message>
</context>
<context>
    <name>dover::SongSession</name>
    <message>
        <source>Музыка анимации не найдена: %1

Анимация открыта без музыки; путь к ней и доли остались в проекте.</source>
        <translation>The animation&apos;s music was not found: %1

The animation is open without music; its path and beats stay in the project.</translation>
    </message>
    <message>
        <source>Музыку %1 не удалось прочитать: %2.

Анимация остаётся открытой; путь к музыке, смещение и доли остаются как были.</source>
        <translation>The music %1 could not be read: %2.

The animation stays open; the music&apos;s path, offset and beats stay as they were.</translation>
    </message>
    <message>
        <source>Музыка: %p%</source>
        <translation>Music: %p%</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Прервать чтение музыки</source>
        <translation>Stop reading the music</translation>
    </message>
    <message>
        <source>Чтение музыки: %1</source>
        <translation>Reading the music: %1</translation>
    </message>
    <message>
        <source>Чтение музыки прервано: %1</source>
        <translation>Reading the music stopped: %1</translation>
    </message>
    <message>
        <source>Музыка прочитана: %1, %2 уд/мин, долей: %3</source>
        <translation>Music read: %1, %2 BPM, beats: %3</translation>
    </message>
    <message>
        <source>Музыка прочитана: %1, доли не найдены</source>
        <translation>Music read: %1, no beats found</translation>
    </message>
</context>
<context>
    <name>dover::Soundtrack</name>
    <message>
        <source>ошибка проигрывателя</source>
        <translation>player error</translation>
    </message>
    <message>
        <source>формат не поддерживается</source>
        <translation>format not supported</translation>
    </message>
    <message>
        <source>Музыка без звука: не загружен модуль звука %1</source>
        <translation>Music without sound: the sound module %1 is not loaded</translation>
    </message>
    <message>
        <source>Музыка без звука: нет устройства вывода</source>
        <translation>Music without sound: no output device</translation>
    </message>
    <message>
        <source>Музыка без звука: песня не воспроизводится (%1)</source>
        <translation>Music without sound: the song cannot be played (%1)</translation>
    </message>
</context>
<context>
    <name>dover::TableImport</name>
    <message>
        <source>файлы профиля %1 не читаются</source>
        <translation>the files of profile %1 cannot be read</translation>
    </message>
    <message>
        <source>файл записан с параметрами «%1», а указаны «%2»</source>
        <translation>the file was written with the options “%1”, and “%2” are given</translation>
    </message>
    <message>
        <source>кадр</source>
        <translation>frame</translation>
    </message>
    <message>
        <source>кадра</source>
        <translation>frames</translation>
    </message>
    <message>
        <source>кадров</source>
        <translation>frames</translation>
    </message>
    <message>
        <source>в таблице нет ни одного кадра</source>
        <translation>the table holds no frame</translation>
    </message>
    <message>
        <source>в таблице %1 %2 — это не целое число кадров по %3</source>
        <translation>the table&apos;s %1 %2 are not a whole number of frames of %3</translation>
    </message>
    <message>
        <source>длительностей %1, а кадров %2</source>
        <translation>%1 durations, but %2 frames</translation>
    </message>
    <message>
        <source>длительность кадра %1 (%2 мс) вне пределов от %3 до %4 мс</source>
        <translation>the duration of frame %1 (%2 ms) is outside %3 to %4 ms</translation>
    </message>
    <message>
        <source>в массиве %1 есть значение %2, а %3 не больше %4</source>
        <translation>array %1 holds the value %2, and a %3 is at most %4</translation>
    </message>
    <message>
        <source>в файле нет ни одного массива вида ИМЯ[] = { … }</source>
        <translation>the file holds no array of the form NAME[] = { … }</translation>
    </message>
    <message>
        <source>в файле нет массива %1; есть: %2</source>
        <translation>the file holds no array %1; there are: %2</translation>
    </message>
    <message>
        <source>в файле %1: выберите, какой из них читать</source>
        <translation>the file holds %1: choose which one to read</translation>
    </message>
    <message>
        <source>массив</source>
        <translation>array</translation>
    </message>
    <message>
        <source>массива</source>
        <translation>arrays</translation>
    </message>
    <message>
        <source>массивов</source>
        <translation>arrays</translation>
    </message>
    <message>
        <source>таблица длительностей %1: %2</source>
        <translation>duration table %1: %2</translation>
    </message>
    <message>
        <source>строка %1: «%2» — не число</source>
        <translation>line %1: “%2” is not a number</translation>
    </message>
    <message>
        <source>строка %1: «%2» — не строка таблицы</source>
        <translation>line %1: “%2” is not a line of a table</translation>
    </message>
    <message>
        <source>значение %1 не помещается в байт</source>
        <translation>the value %1 does not fit in a byte</translation>
    </message>
    <message>
        <source>байт</source>
        <translation>bytes</translation>
    </message>
    <message>
        <source>слов</source>
        <translation>words</translation>
    </message>
</context>
<context>
    <name>dover::TimeView</name>
    <message>
        <source>%1 мс</source>
        <translation>%1 ms</translation>
    </message>
</context>
<context>
    <name>dover::TimeViewBinding</name>
    <message>
        <source>Перенос доли</source>
        <translation>Move Beat</translation>
    </message>
    <message>
        <source>Удаление доли</source>
        <translation>Delete Beat</translation>
    </message>
    <message>
        <source>Удалить долю</source>
        <translation>Delete Beat</translation>
    </message>
</context>
<context>
    <name>dover::Upload</name>
    <message>
        <source>Не найдена программа avrdude, которая записывает прошивку в плату. Установите пакет %1 (sudo apt install %1).</source>
        <translation>avrdude, the program that writes firmware into the board, is not found. Install the %1 package (sudo apt install %1).</translation>
    </message>
    <message>
        <source>Плата на порту %1 не ответила загрузчику (%2 бод). Проверьте, что это порт платы и что она выбрана верно: у старых Nano старый загрузчик, им нужна плата nano-old (57600 бод). Порт может быть занят другой программой — закройте её.</source>
        <translation>The board on port %1 did not answer as a bootloader (%2 baud). Check that this is the board&apos;s port and that the right board is chosen: old Nanos have the old bootloader and need the nano-old board (57600 baud). Another program may be holding the port: close it.</translation>
    </message>
    <message>
        <source>Порт %1 не найден: плата не подключена или имя неверное.</source>
        <translation>Port %1 not found: the board is not plugged in, or the name is wrong.</translation>
    </message>
    <message>
        <source>Порт %1 занят другой программой (монитор порта, живая связь с кубом?). Закройте её и запишите снова.</source>
        <translation>Port %1 is in use by another program (a serial monitor, the live link to the cube?). Close it and write again.</translation>
    </message>
    <message>
        <source>Нет доступа к порту %1. Добавьте себя в группу dialout (sudo usermod -aG dialout $USER) и войдите в систему заново.</source>
        <translation>No access to port %1. Add yourself to the dialout group (sudo usermod -aG dialout $USER) and log in again.</translation>
    </message>
    <message>
        <source>Порт %1 пропал во время записи (кабель отключён?). Подключите плату и запишите снова: загрузчик в ней цел.</source>
        <translation>Port %1 went away during the write (cable unplugged?). Plug the board in and write again: its bootloader is intact.</translation>
    </message>
    <message>
        <source>Прошивка в плате не совпала с записанной при проверке. Запишите снова.</source>
        <translation>The check found the firmware in the board different from what was written. Write again.</translation>
    </message>
    <message>
        <source>avrdude завершился с ошибкой.</source>
        <translation>avrdude failed.</translation>
    </message>
    <message>
        <source>avrdude завершился с ошибкой: %1</source>
        <translation>avrdude failed: %1</translation>
    </message>
    <message>
        <source>Запись уже идёт.</source>
        <translation>A write is already under way.</translation>
    </message>
    <message>
        <source>Не удалось записать образ для avrdude во временный файл: %1</source>
        <translation>Could not write the image for avrdude to a temporary file: %1</translation>
    </message>
    <message>
        <source>Запись отменена. Загрузчик в плате цел: её можно записать снова.</source>
        <translation>Write cancelled. The board&apos;s bootloader is intact: it can be written again.</translation>
    </message>
    <message>
        <source>avrdude завершился аварийно.</source>
        <translation>avrdude crashed.</translation>
    </message>
</context>
<context>
    <name>dover::WholeFile</name>
    <message>
        <source>файл вырос во время чтения больше %1 МБ</source>
        <translation>the file grew by more than %1 MB while it was read</translation>
    </message>
</context>
<context>
    <name>dover::Widgets</name>
    <message>
        <source>Hex</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source>Время кадра (мс)</source>
        <translation>Frame time (ms)</translation>
    </message>
    <message>
        <source>Сохранить в файл</source>
        <translation>Save to file</translation>
    </message>
    <message>
        <source> Сохронить в файл </source>
        <translation> Save to file </translation>
    </message>
    <message>
        <source> Предыдущий </source>
        <translation> Previous </translation>
    </message>
    <message>
        <source> Просмотреть </source>
        <translation> Play </translation>
    </message>
    <message>
        <source> Следующий, (Новый) </source>
        <translation> Next, (New) </translation>
    </message>
    <message>
        <source>Открыть файл</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source> Открыть файл </source>
        <translation> Open file </translation>
    </message>
    <message>
        <source>3D Просмотр</source>
        <translation>3D Preview</translation>
    </message>
    <message>
        <source> Просмотреть в 3D </source>
        <translation> Preview in 3D </translation>
    </message>
    <message>
        <source>Кадр - 0</source>
        <translation>Frame - 0</translation>
    </message>
</context>
<context>
    <name>dover::WiringPicture</name>
    <message>
        <source>Слои (%1)</source>
        <translation>Layers (%1)</translation>
    </message>
    <message>
        <source>Столбцы сверху, задний ряд вверху (%1)</source>
        <translation>Columns from above, back row at the top (%1)</translation>
    </message>
    <message>
        <source>вых. %1</source>
        <translation>out %1</translation>
    </message>
</context>
<context>
    <name>dover::Workspace</name>
    <message>
        <source>Лента кадров</source>
        <translation>Frame Strip</translation>
    </message>
    <message>
        <source>«%1» — не байт: введите две шестнадцатеричные цифры, от 00 до FF</source>
        <translation>“%1” is not a byte: type two hexadecimal digits, 00 to FF</translation>
    </message>
</context>
</TS>
