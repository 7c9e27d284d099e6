<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AvatarActions</name>
    <message>
        <source>save an image file</source>
        <translation>Bilddatei speichern</translation>
    </message>
    <message>
        <source>PNG Portable Network Graphics(*.png);;BMP Windows Bitmap(*.bmp);;JPG Joint Photographic Experts Group(*.jpg);;JPEG Joint Photographic Experts Group(*.jpeg);;PPM Portable Pixmap(*.ppm);;TIFF Tagged Image File Format(*.tiff);;XBM X11 Bitmap(*.xbm);;XPM X11 Pixmap(*.xpm);;All Files(*.*)</source>
        <translation>PNG Portable Network Graphics(*.png);;BMP Windows-Bitmap(*.bmp);;JPG Joint Photographic Experts Group(*.jpg);;JPEG Joint Photographic Experts Group(*.jpeg);;PPM Portable Pixmap(*.ppm);;TIFF Tagged Image File Format(*.tiff);;XBM X11-Bitmap(*.xbm);;XPM X11-Pixmap(*.xpm);;Alle Dateien(*.*)</translation>
    </message>
    <message>
        <source>The avatar could not be saved to &quot;%1&quot;:
%2</source>
        <translation>Der Avatar ließ sich nicht unter „%1“ speichern:
%2</translation>
    </message>
    <message>
        <source>Save All Sizes…</source>
        <translation>Alle Größen speichern …</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Round Previews</source>
        <translation>Runde Vorschauen</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>Speichern unter …</translation>
    </message>
    <message>
        <source>save all avatar sizes</source>
        <translation>alle Avatargrößen speichern</translation>
    </message>
    <message>
        <source>These files already exist:
%1

Do you want to replace them?</source>
        <translation>Diese Dateien sind bereits vorhanden:
%1

Sollen sie ersetzt werden?</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>No avatar size could be saved.

Not written:
%1</source>
        <translation>Keine Avatargröße konnte gespeichert werden.

Nicht geschrieben:
%1</translation>
    </message>
    <message>
        <source>Not every avatar size could be saved.

Written:
%1

Not written:
%2</source>
        <translation>Nicht alle Avatargrößen konnten gespeichert werden.

Geschrieben:
%1

Nicht geschrieben:
%2</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <source>Saved %1 avatar sizes: %2</source>
        <translation>%1 Avatargrößen gespeichert: %2</translation>
    </message>
    <message>
        <source>Copied a %1x%2 picture</source>
        <translation>Bild mit %1x%2 Pixeln kopiert</translation>
    </message>
    <message>
        <source>Save at Full Resolution…</source>
        <translation>In voller Auflösung speichern …</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
</context>
<context>
    <name>AvatarExport</name>
    <message>
        <source>Write avatars of the photos into &lt;folder&gt; instead of opening the window.</source>
        <translation>Die Avatare der Fotos in &lt;Ordner&gt; schreiben, statt das Fenster zu öffnen.</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>sizes</source>
        <translation>Größen</translation>
    </message>
    <message>
        <source>The part of each photo to use, in the photo&apos;s pixels once it is upright (default: the largest centred square).</source>
        <translation>Der zu verwendende Teil jedes Fotos, in Pixeln des aufrecht gedrehten Fotos (Vorgabe: das größte mittige Quadrat).</translation>
    </message>
    <message>
        <source>x,y,width,height</source>
        <translation>x,y,Breite,Höhe</translation>
    </message>
    <message>
        <source>Use the largest centred square of each photo (the default).</source>
        <translation>Das größte mittige Quadrat jedes Fotos verwenden (die Vorgabe).</translation>
    </message>
    <message>
        <source>File format of the avatars, such as png or jpg (default: png).</source>
        <translation>Dateiformat der Avatare, etwa png oder jpg (Vorgabe: png).</translation>
    </message>
    <message>
        <source>format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Decode each photo at full size, for the very pixels a save from the window writes (slower).</source>
        <translation>Jedes Foto in voller Größe dekodieren, für genau die Pixel, die das Speichern im Fenster schreibt (langsamer).</translation>
    </message>
    <message>
        <source>Replace avatar files that exist already.</source>
        <translation>Bereits vorhandene Avatardateien ersetzen.</translation>
    </message>
    <message>
        <source>--export needs the folder to write the avatars into.</source>
        <translation>--export braucht den Ordner, in den die Avatare geschrieben werden.</translation>
    </message>
    <message>
        <source>No photo was given to make avatars of.</source>
        <translation>Es wurde kein Foto angegeben, aus dem Avatare erstellt werden sollen.</translation>
    </message>
    <message>
        <source>--sizes takes whole numbers separated by commas, not &quot;%1&quot;.</source>
        <translation>--sizes erwartet ganze Zahlen, durch Kommas getrennt, nicht „%1“.</translation>
    </message>
    <message>
        <source>An avatar size must be from 1 to %1 pixels, not %2.</source>
        <translation>Eine Avatargröße muss zwischen 1 und %1 Pixeln liegen, nicht %2.</translation>
    </message>
    <message>
        <source>--rect and --centre-square cannot be given together.</source>
        <translation>--rect und --centre-square können nicht zusammen angegeben werden.</translation>
    </message>
    <message>
        <source>--rect takes x,y,width,height in pixels, with a width and height of at least 1, not &quot;%1&quot;.</source>
        <translation>--rect erwartet x,y,Breite,Höhe in Pixeln, mit einer Breite und Höhe von mindestens 1, nicht „%1“.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a format avatars can be written in; these are: %2.</source>
        <translation>„%1“ ist kein Format, in dem Avatare geschrieben werden können; möglich sind: %2.</translation>
    </message>
    <message>
        <source>Run with --help to see the options.</source>
        <translation>Mit --help aufrufen, um die Optionen zu sehen.</translation>
    </message>
    <message>
        <source>Cannot make the folder &quot;%1&quot; for the avatars.</source>
        <translation>Der Ordner „%1“ für die Avatare kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>its avatars would replace those of &quot;%1&quot;, which has the same name.</source>
        <translation>seine Avatare würden die von „%1“ ersetzen, das denselben Namen hat.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; exists already (--overwrite replaces it).</source>
        <translation>„%1“ ist bereits vorhanden (--overwrite ersetzt es).</translation>
    </message>
    <message>
        <source>the rectangle %1,%2,%3,%4 lies outside the picture</source>
        <translation>das Rechteck %1,%2,%3,%4 liegt außerhalb des Bildes</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be written: %2</source>
        <translation>„%1“ konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Avatar sizes in pixels, separated by commas (default: %1, as chosen in the settings).</source>
        <translation>Avatargrößen in Pixeln, durch Kommas getrennt (Vorgabe: %1, wie in den Einstellungen gewählt).</translation>
    </message>
    <message>
        <source>Turn each photo clockwise by 90, 180 or 270 degrees once it is upright, as Ctrl+R does in the window; --rect is then in the turned photo&apos;s pixels.</source>
        <translation>Jedes Foto, sobald es aufrecht steht, um 90, 180 oder 270 Grad im Uhrzeigersinn drehen, wie Strg+R im Fenster; --rect gilt dann in Pixeln des gedrehten Fotos.</translation>
    </message>
    <message>
        <source>degrees</source>
        <translation>Grad</translation>
    </message>
    <message>
        <source>Mirror each photo left to right, after --rotate, as Ctrl+M does in the window; --rect is then in the mirrored photo&apos;s pixels.</source>
        <translation>Jedes Foto nach --rotate von links nach rechts spiegeln, wie Strg+M im Fenster; --rect gilt dann in Pixeln des gespiegelten Fotos.</translation>
    </message>
    <message>
        <source>--rotate takes 90, 180 or 270 degrees clockwise, not &quot;%1&quot;.</source>
        <translation>--rotate erwartet 90, 180 oder 270 Grad im Uhrzeigersinn, nicht „%1“.</translation>
    </message>
</context>
<context>
    <name>AvatarSizes</name>
    <message>
        <source>Give at least one size.</source>
        <translation>Mindestens eine Größe angeben.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a whole number of pixels.</source>
        <translation>„%1“ ist keine ganze Zahl von Pixeln.</translation>
    </message>
    <message>
        <source>A size must be from %1 to %2 pixels, not %3.</source>
        <translation>Eine Größe muss zwischen %1 und %2 Pixeln liegen, nicht %3.</translation>
    </message>
    <message>
        <source>At most %1 sizes, not %2.</source>
        <translation>Höchstens %1 Größen, nicht %2.</translation>
    </message>
</context>
<context>
    <name>AvifReader</name>
    <message>
        <source>the AVIF file cannot be read: %1</source>
        <translation>die AVIF-Datei kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>the AVIF file cannot be read</source>
        <translation>die AVIF-Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the file declares no picture size</source>
        <translation>die Datei gibt keine Bildgröße an</translation>
    </message>
    <message>
        <source>the picture of %1x%2 pixels is too large</source>
        <translation>das Bild mit %1x%2 Pixeln ist zu groß</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Cannot open %1: %2; the sample photo stays on show.</source>
        <translation>%1 lässt sich nicht öffnen: %2; das Beispielfoto bleibt zu sehen.</translation>
    </message>
    <message>
        <source>Turns a photo into avatar pictures: drag a selection over the photo and double-click a preview to save it.</source>
        <translation>Macht aus einem Foto Avatarbilder: Ziehen Sie eine Auswahl über das Foto und doppelklicken Sie auf eine Vorschau, um sie zu speichern.</translation>
    </message>
    <message>
        <source>The picture to open: a file, a file:// URL or a folder, whose first picture opens.</source>
        <translation>Das zu öffnende Bild: eine Datei, eine file://-URL oder ein Ordner, dessen erstes Bild sich öffnet.</translation>
    </message>
    <message>
        <source>Ignored %1: only the first picture named is opened.</source>
        <translation>%1 ignoriert: Nur das erste genannte Bild wird geöffnet.</translation>
    </message>
    <message>
        <source>only local files can be opened</source>
        <translation>nur lokale Dateien lassen sich öffnen</translation>
    </message>
    <message>
        <source>the folder holds no picture</source>
        <translation>der Ordner enthält kein Bild</translation>
    </message>
    <message>
        <source>there is no such file</source>
        <translation>die Datei ist nicht vorhanden</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>keine Berechtigung</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is not a picture that Zavrix can read</source>
        <translation>es ist kein Bild, das Zavrix lesen kann</translation>
    </message>
    <message>
        <source>%1 only goes with --export.</source>
        <translation>%1 gehört nur zu --export.</translation>
    </message>
    <message>
        <source>IMAGE</source>
        <extracomment>The command line&apos;s argument in --help: the picture to open.</extracomment>
        <translation>BILD</translation>
    </message>
    <message>
        <source>[IMAGE]</source>
        <extracomment>The same argument in the usage line of --help, optional.</extracomment>
        <translation>[BILD]</translation>
    </message>
</context>
<context>
    <name>DlgHelp</name>
    <message>
        <source>Help page</source>
        <translation>Hilfeseite</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>DlgSettings</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ABBRECHEN</translation>
    </message>
    <message>
        <source>Smooth Transformation ? 
(The transformation is performed quickly, with no smoothing.)</source>
        <translation>Weiche Skalierung? 
(Sonst wird schnell skaliert, ohne Glättung.)</translation>
    </message>
    <message>
        <source>Show Tooltip on the main image ?</source>
        <translation>Hinweis über dem Hauptbild zeigen?</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Sizes that Save All Sizes writes, in pixels (%1 to %2, at most %3):</source>
        <translation>&amp;Größen, die „Alle Größen speichern“ schreibt, in Pixeln (%1 bis %2, höchstens %3):</translation>
    </message>
</context>
<context>
    <name>HeifReader</name>
    <message>
        <source>the HEIF file cannot be read: %1</source>
        <translation>die HEIF-Datei kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>the HEIF file cannot be read</source>
        <translation>die HEIF-Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the file declares no picture size</source>
        <translation>die Datei gibt keine Bildgröße an</translation>
    </message>
    <message>
        <source>the HEIF file holds no thumbnail</source>
        <translation>die HEIF-Datei enthält kein Vorschaubild</translation>
    </message>
    <message>
        <source>the picture of %1x%2 pixels is too large</source>
        <translation>das Bild mit %1x%2 Pixeln ist zu groß</translation>
    </message>
</context>
<context>
    <name>ImageCheck</name>
    <message>
        <source>the file ends before the picture does</source>
        <translation>die Datei endet, bevor das Bild vollständig ist</translation>
    </message>
    <message>
        <source>the JPEG file has more than %1 scans</source>
        <translation>die JPEG-Datei hat mehr als %1 Scans</translation>
    </message>
    <message>
        <source>arithmetic-coded JPEG files are not read</source>
        <translation>arithmetisch kodierte JPEG-Dateien werden nicht gelesen</translation>
    </message>
</context>
<context>
    <name>ImageFile</name>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>Datei nicht vorhanden</translation>
    </message>
    <message>
        <source>there is no picture to save</source>
        <translation>es gibt kein Bild zum Speichern</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a picture format that can be written</source>
        <translation>„%1“ ist kein Bildformat, das geschrieben werden kann</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a regular file</source>
        <translation>„%1“ ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is read-only</source>
        <translation>„%1“ ist schreibgeschützt</translation>
    </message>
    <message>
        <source>%1 files are not read</source>
        <translation>%1-Dateien werden nicht gelesen</translation>
    </message>
    <message>
        <source>the file declares no picture size</source>
        <translation>die Datei gibt keine Bildgröße an</translation>
    </message>
    <message>
        <source>the rectangle to read lies outside the picture</source>
        <translation>das zu lesende Rechteck liegt außerhalb des Bildes</translation>
    </message>
    <message>
        <source>the picture of %1x%2 pixels is too large</source>
        <translation>das Bild mit %1x%2 Pixeln ist zu groß</translation>
    </message>
    <message>
        <source>the file ends before the picture does</source>
        <translation>die Datei endet, bevor das Bild vollständig ist</translation>
    </message>
    <message>
        <source>the file is too large</source>
        <translation>die Datei ist zu groß</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>die Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the %1 format cannot hold this picture</source>
        <translation>das Format %1 kann dieses Bild nicht aufnehmen</translation>
    </message>
</context>
<context>
    <name>PhotoPaste</name>
    <message>
        <source>The clipboard is empty</source>
        <translation>Die Zwischenablage ist leer</translation>
    </message>
    <message>
        <source>The clipboard holds no picture</source>
        <translation>Die Zwischenablage enthält kein Bild</translation>
    </message>
    <message>
        <source>Dropped picture</source>
        <translation>Abgelegtes Bild</translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation>Zwischenablage</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>es kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Cannot open the dropped picture: %1</source>
        <translation>Das abgelegte Bild kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>Cannot paste the picture: %1</source>
        <translation>Das Bild kann nicht eingefügt werden: %1</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>Cannot make avatars of &quot;%1&quot;: %2</source>
        <translation>Aus „%1“ lassen sich keine Avatare erstellen: %2</translation>
    </message>
    <message>
        <source>%1 of %2 photos done</source>
        <translation>%1 von %2 Fotos fertig</translation>
    </message>
    <message>
        <source>About &quot;%1&quot;: %2</source>
        <translation>Zu „%1“: %2</translation>
    </message>
</context>
<context>
    <name>WdtMain</name>
    <message>
        <source>goto %1 , more simple and practic applications</source>
        <translation>zu %1, weitere einfache und praktische Anwendungen</translation>
    </message>
    <message>
        <source>donate</source>
        <translation>spenden</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Main image</source>
        <translation>Hauptbild</translation>
    </message>
    <message>
        <source>The picture to cut avatars from. Drag over it to select, double-click it to open another picture.</source>
        <translation>Das Bild, aus dem Avatare geschnitten werden. Ziehen zum Auswählen, Doppelklick öffnet ein anderes Bild.</translation>
    </message>
    <message>
        <source>Free preview</source>
        <translation>Freie Vorschau</translation>
    </message>
    <message>
        <source>The selection with its own proportions. Double-click it to save it.</source>
        <translation>Die Auswahl in ihren eigenen Proportionen. Doppelklick speichert sie.</translation>
    </message>
    <message>
        <source>%1 by %2 avatar preview</source>
        <translation>Avatarvorschau %1 mal %2</translation>
    </message>
    <message>
        <source>The selection as a %1 by %2 pixel avatar. Double-click it to save it.</source>
        <translation>Die Auswahl als Avatar mit %1 mal %2 Pixeln. Doppelklick speichert ihn.</translation>
    </message>
    <message>
        <source>Selection size</source>
        <translation>Größe der Auswahl</translation>
    </message>
    <message>
        <source>drag in to open</source>
        <translation>zum Öffnen hineinziehen</translation>
    </message>
    <message>
        <source>open an image file</source>
        <translation>Bilddatei öffnen</translation>
    </message>
    <message>
        <source>All Files(*.*);;BMP Windows Bitmap(*.bmp);;GIF Graphic Interchange Format(*.gif);;JPG Joint Photographic Experts Group(*.jpg);;JPEG Joint Photographic Experts Group(*.jpeg);;MNG Multiple-image Network Graphics(*.mng);;PNG Portable Network Graphics(*.png);;PBM Portable Bitmap(*.pbm);;PGM Portable Graymap(*.pgm);;PPM Portable Pixmap(*.ppm);;TIFF Tagged Image File Format(*.tiff);;XBM X11 Bitmap(*.xbm);;XPM X11 Pixmap(*.xpm);;SVG Scalable Vector Graphics(*.svg)</source>
        <translation>Alle Dateien(*.*);;BMP Windows-Bitmap(*.bmp);;GIF Graphics Interchange Format(*.gif);;JPG Joint Photographic Experts Group(*.jpg);;JPEG Joint Photographic Experts Group(*.jpeg);;MNG Multiple-image Network Graphics(*.mng);;PNG Portable Network Graphics(*.png);;PBM Portable Bitmap(*.pbm);;PGM Portable Graymap(*.pgm);;PPM Portable Pixmap(*.ppm);;TIFF Tagged Image File Format(*.tiff);;XBM X11-Bitmap(*.xbm);;XPM X11-Pixmap(*.xpm);;SVG Scalable Vector Graphics(*.svg)</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>No web browser could be started to show %1</source>
        <translation>Es konnte kein Webbrowser gestartet werden, um %1 anzuzeigen</translation>
    </message>
    <message>
        <source>Turn Right</source>
        <translation>Nach rechts drehen</translation>
    </message>
    <message>
        <source>Turn Left</source>
        <translation>Nach links drehen</translation>
    </message>
    <message>
        <source>Mirror</source>
        <translation>Spiegeln</translation>
    </message>
</context>
</TS>
