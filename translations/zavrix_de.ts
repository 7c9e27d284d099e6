<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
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
        <translation>%1 übergangen: Nur das erste genannte Bild wird geöffnet.</translation>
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
        <translation>diese Datei gibt es nicht</translation>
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
</context>
<context>
    <name>ImageCheck</name>
    <message>
        <source>the file ends before the picture does</source>
        <translation>die Datei endet vor dem Bild</translation>
    </message>
    <message>
        <source>the JPEG file has more than %1 scans</source>
        <translation>die JPEG-Datei hat mehr als %1 Scans</translation>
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
</context>
<context>
    <name>WdtMain</name>
    <message>
        <source>goto %1 , more simple and practic applications</source>
        <translation>zu %1 , mehr einfache und praktische Anwendungen</translation>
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
        <translation>Avatar-Vorschau %1 mal %2</translation>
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
</context>
</TS>
