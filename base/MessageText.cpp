/*
 * Keeps the program's user texts in a table sorted by number and finds them by binary search, so
 * MessageText and HasMessageText both go through FindText. LoadText copies a text into one of the
 * three slots of a caller's TextBuffer, cut to 127 Windows-1250 characters. The message-box
 * helpers load caption and text into different slots and hand both to
 * PlatformServices::ShowMessageBox. TextWithValues fills "%s" placeholders from left to right. An
 * unknown number never fails: it yields an empty text, and the message request still carries the
 * number.
 */
#include "base/MessageText.h"

#include <algorithm>
#include <iterator>

#include "base/Cp1250.h"

namespace zemlix {

namespace {

// One table entry: the number callers ask for and its UTF-8 text, a string literal that lives for
// the whole program, so MessageText can return the pointer itself.
struct NumberedText {
    int number;
    const char* text;
};

// Sorted by number. Trailing blanks are part of the texts.
const NumberedText kTexts[] = {
    {10000, "Soubory aplikačního generátoru (*.ZMX)"},
    {10001, "Všechny soubory (*.*)"},
    {10100, "*.ZMX"},
    {10101, "*.*"},
    {11000, "Chyba"},
    {11001, "Warning"},
    {11002, "Nahrávání"},
    {11003, "Nahrát data"},
    {11004, "Chybí spustitelná šablona!"},
    {11100, "Uložit aktuální šablonu?"},
    {11101, "Nahrávání hotovo!     "},
    {11102, "Prosím vyberte si šablonu! "},
    {11103, "Nebyla přijata žádná data!"},
    {11200, "Heslo je příliš dlouhé!!!"},
    {11201, "Chybný znak!!!"},
    {11202, "Příliš mnoho znaků!!!"},
    {11203, "Čas pro spojení vypršel!"},
    {11204, "Terminál není připraven!"},
    {11205, "Paměť terminálu je plná! "},
    {11300, "Nelze otevřít soubor!"},
    {11301, "Nelze otevřít COM port! "},
    {11302, "Nelze použít IR zařízení!"},
    {11304, "Chyba při navazování spojení!  "},
    {11305, "Chyba při nahrávání, zkusit znovu?          "},
    {11306, "Chyba při nastavení IR zařízení!"},
    {11307, "Chyba při nahrávání! "},
    {11308, "Chyba při nastavení komunikace!     "},
    {11309, "Otevření/vytvoření souboru selhalo!"},
    {11310, "Chybný formát!!!   "},
    // Texts of this program's own additions.
    {11311, "Cesta k souboru je delší než 255 znaků!"},
    {11312, "Soubor %s již existuje.\nChcete jej nahradit?"},
    {11313, "Uloženo je %s, číslo větší než 255 se neukládá."},
    {11400, "Lookup soubory {*.TXT}"},
    {11401, "Aplikační generátor (*.ZMX)"},
    {11402, "Datové soubory {*.TXT}"},
    {11500, "nic"},
    {11501, "Hlavní"},
    {11502, "menu  "},
    {11503, "formulář "},
    {11504, "malý "},
    {11505, "velký"},
    {11506, "1.lookup soubor"},
    {11507, "2.lookup soubor"},
    {11508, "3.lookup soubor"},
    {11600, "Auto vypnutí"},
    {11601, "Kontinuální"},
    {11602, "Auto odpojení "},
    {11603, "Alternativní"},
    {11604, "Momentální"},
    {11605, "Opakovací"},
    {11606, "Laser"},
    {11607, "Testovací"},
    {11608, "Zaměřovací"},
    {11610, "Žádná"},
    {11611, "Jednou  "},
    {11612, "Dvakrát  "},
    {11613, "Třikrát    "},
    {11700, "uložit"},
    {11701, "aktualizovat lookup"},
    {11702, "uložit a aktualizovat"},
    {11703, "poslat dál"},
    {11704, "výstup záznamu"},
    {11705, "výstupní zobrazení"},
    {11710, "text"},
    {11711, "celé číslo"},
    {11712, "reálné číslo"},
    {11713, "písmena"},
    {11714, "auto(+/-)"},
    {11715, "binární"},
    {11716, "lookup"},
    {11717, "fixní data"},
    {11718, "prompt"},
    {11719, "počitadlo"},
    {11720, "poslat dál"},
    {11721, "rozšíření"},
    {11730, "čtečka"},
    {11731, "klávesnice"},
    {11732, "oba "},
    {11740, "pole  "},
    {11741, "-pole  "},
    {11742, "+pole  "},
    {11800, "přidat na vrchol záznamu  "},
    {11801, "přidat na spodek záznamu        "},
    {11810, "4 číslice (YYYY)"},
    {11811, "2 číslice (YY)"},
    {11820, "Rok.Měsíc.Den "},
    {11821, "Měsíc.Den.Rok "},
    {11822, "Den.Měsíc.Rok "},
    {11900, "Zarovnání vlevo (vypl. mezerami)"},
    {11901, "Zarovnání vpravo (vypl. mezerami)"},
    {11902, "Zarovnání vlevo (vypl. nulami)"},
    {11903, "Zarovnání vpravo (vypl nulami)"},
    {11910, "Ne"},
    {11911, "Sken+Enter"},
    {11912, "Enter+Sken"},
    {12000, "Pokračovat"},
    {12001, "Zobrazit chybová hlášení"},
    {12002, "Vložit do lookup souboru"},
    {12003, "Zobrazit chyby a vložit      "},
    {12100, "Cradle-IR"},
    {12101, "IrDA"},
    {12102, "Modem"},
    {12110, "115200 bps"},
    {12111, "57600 bps"},
    {12112, "38400 bps"},
    {12113, "19200 bps"},
    {12114, "9600 bps"},
    {12120, "Vypnout "},
    {12121, "Zapnout"},
    {12130, "Ručně"},
    {12131, "Automaticky"},
    {12140, "Bez promptu"},
    {12141, "Zobrazit počet"},
    {12142, "Zobrazit záznam"},
    {12200, "formulář 1"},
    {12201, "menu 1"},
    {12210, " 1 "},
    {12211, " 2 "},
    {12260, "Hlavní menu "},
    {12261, "Utility "},
    {12262, "Mazání dat  "},
    {12263, "Potvrzení "},
    {12264, "Paměť a baterie "},
    {12265, "Nahrát lookup "},
    {12266, "Nastavení"},
    {12267, "Port - posílání "},
    {12268, "Port - příjem "},
    {12269, "Přenosová rychlost "},
    {12270, "Podsvícení "},
    {12271, "Mazání dat    "},
    {12272, "Vlastnosti záznamu "},
    {12273, "Zobrazení nastavení "},
    {12274, "Systémová chyba "},
    {12275, "Nahrát data "},
    {12276, "Nastavení tel. čísla "},
    {12277, "Uložit záznam "},
    {12278, "Zrušit záznam "},
    {12279, "Automatické rušení dat "},
    {12280, "Nastavení hesla "},
    {12281, "Připojováni "},
    {12282, "Připojení modemu "},
    {12283, "Chybová hlášení "},
    {12284, "Různé "},
    {12285, "Různé - pokračování "},
    // This program's additions: what a marked box has stored ("%s").
    {12300, "Uloženo: %s (nejvýše 50)"},
    {12301, "Uloženo: %s (binární řádek má délku 1)"},
    {12400, "Zahodit provedené změny?"},
    // The tip of a box that refused a keystroke ("%s" = the limit).
    {12401, "Nejvýše %s"},
    {12402, "Počet znaků nejvýše %s"},
    // The tip of the Form page's "Lookup" column.
    {12403, "pole n: pole n lookup souboru formuláře\n"
            "-pole n, +pole n: totéž; řádek auto(+/-) ukáže před hodnotou znaménko - nebo +"},
    // The application window and its transfers.
    {12450, "Nový"},
    {12451, "Hotovo : přijato %s záznamů.\nZobrazit přijatá data?"},
    {12452, "Přerušeno: přijato %s záznamů, uloženy v %s.\nZobrazit přijatá data?"},
    {12453, "Přenos selhal: %s"},
    {12454, "Nápověda"},
    {12455,
     "Terminál se ovládá myší (klávesy obrázku) i klávesnicí PC:\n"
     "0–9 číslice, v režimu písmen vícenásobným stiskem písmena\n"
     "A–Z, mezera a / * + $ % # rovnou v textových řádcích formuláře\n"
     "Tab režim písmen (FN/ALPHA), Enter potvrzení, Esc zpět, Backspace mazání\n"
     "šipky nahoru a dolů, - mínus, tečka nebo čárka tečka\n"
     "F10 nebo klávesa Menu (i pravé tlačítko myši) nabídka příkazů\n\n"
     "Ctrl+N nová šablona, Ctrl+O otevřít, Ctrl+S uložit, Ctrl+Shift+S uložit jako,\n"
     "Ctrl+E upravit, Ctrl+Q konec, F1 tato nápověda.\n"
     "Šablonu *.ZMX lze otevřít i přetažením na terminál.\n\n"
     "Návod k programu: %s"},
    {12456, "Průběh"},
    {12457, "Čekám na terminál…"},
    // This program's additions: why a file could not be read or written.
    {12500, "soubor nebo složka neexistuje"},
    {12501, "chybí oprávnění"},
    {12502, "je to složka"},
    {12503, "není to obyčejný soubor (roura, zařízení nebo soket)"},
    {12504, "část cesty není složka"},
    {12505, "název nebo cesta je příliš dlouhá"},
    {12506, "systém souborů je jen pro čtení"},
    {12507, "na disku není místo"},
    {12508, "chyba čtení nebo zápisu na disku"},
    {12509, "příliš mnoho symbolických odkazů"},
    {12510, "soubor je právě používán"},
    {12511, "systémová chyba %s"},
    {12512, "Soubor je uložen, ale zápis složky na disk selhal: %s"},
    {12513, "původní obsah souboru je uložen v %s"},
    {12514, "kopii původního obsahu nelze pořídit: %s"},
    {12515, "Přijatá data jsou uložena v %s"},
    {12516, "soubor je příliš velký"},
    // A lookup file in UTF-8 goes out as Windows-1250.
    {12520, "Lookup soubor v UTF-8 má na %s znak, který Windows-1250 nemá. Soubor nebyl odeslán."},
    {12521, "Znaky lookup souboru, které Windows-1250 nemá, se odešlou jako \"?\": %s"},
    {12522, "Nahrávám (UTF-8 převedeno do Windows-1250)...   "},
    // The serial ports present and the download station.
    {12600, "Obnovit"},
    {12601, "Sériový port %s"},
    {12602, "USB sériový převodník"},
    {12603, "Pseudoterminál"},
    {12604, "Připojené porty: %s"},
    {12605, "Není připojen žádný sériový port."},
    {12610, "Port"},
    {12611, "Výsledek"},
    {12612, "Přeneseno"},
    {12613, "Čas"},
    {12614, "hotovo"},
    {12615, "zastaveno"},
    {12616, "%s B"},
    {12617, "%s záznamů"},
    {12620, "Nahrát na více terminálů"},
    {12621, "Porty s terminály, na které se šablona nahraje:"},
    {12622, "&Nahrát"},
    {12623, "Storno"},
    {12624, "Zavřít"},
    {12625, "čeká"},
    // This program's additions: received records as a table.
    {12700, "field %s"},
    {12701, "řádek %s"},
    {12702, "Datum"},
    {12703, "Čas"},
    {12704, "Datum a čas"},
    {12705, "Záznam"},
    {12706, "Řádek mimo sloupce"},
    {12707, "Přijatá data"},
    {12708, "Záznamů: %s"},
    {12709, "řádků mimo sloupce: %s"},
    {12710, "Uložit jako CSV…"},
    {12711, "Otevřít jako text"},
    {12712, "Zobrazit data…"},
    {12713, "Soubory CSV {*.CSV}"},
    {12714, "Kódování přijatých dat"},
    {12715, "Windows-1250"},
    {12716, "UTF-8"},
    {12717, "sloupce formuláře %s"},
    // The picture of the whole application (its captions and keys).
    {12950, "Hlavní menu"},
    {12951, "Přenos dat"},
    {12952, "Utility"},
    {12953, "Nastavení"},
    {12954, "Menu %s"},
    {12955, "Formulář %s"},
    {12956, "Po záznamu"},
    {12957, "Záznam"},
    {12958, "Nedosažitelné: %s"},
    {12959, "menu %s"},
    {12960, "formuláře %s"},
    {12961, "Obrázky PNG (*.png)"},
    {12962, "Stránky HTML (*.html)"},
    {12963, "Obrazovky aplikace: %s"},
};

}  // namespace

namespace {

// Binary search over kTexts, which only works while the table stays in ascending order of number;
// an entry added out of order may not be found.
const NumberedText* FindText(int number) {
    // lower_bound gives the first entry whose number is not less than the one asked for; for
    // 11303, which is absent, it lands on 11304.
    auto it = std::lower_bound(std::begin(kTexts), std::end(kTexts), number,
                               [](const NumberedText& entry, int n) { return entry.number < n; });
    // Past the end (any number above 12963) or a different number means the text is absent.
    return it == std::end(kTexts) || it->number != number ? nullptr : it;
}

}  // namespace

// An absent number gives an empty string literal rather than null, so callers may build a
// std::string from the result without a check.
const char* MessageText(int number) {
    const NumberedText* entry = FindText(number);
    return entry ? entry->text : "";
}

// MessageText returns an empty string for an absent number, so this is how callers tell an absent
// number apart.
bool HasMessageText(int number) { return FindText(number) != nullptr; }

const std::string* LoadText(TextBuffer& buffers, int number, int kind) {
    // Kinds start at 1 (kCaptionText), so anything outside 1..3 is refused before the index kind -
    // 1 is formed, and no slot is touched.
    if (kind < kCaptionText || kind > kListItemText) return nullptr;
    // Each kind has its own slot, so a caption and a message text in one TextBuffer do not
    // overwrite each other; a second load of the same kind replaces the first.
    std::string& buffer = buffers.text[kind - 1];
    // Cleared first, so an absent number leaves the slot empty instead of holding an earlier text.
    buffer.clear();
    const char* text = MessageText(number);
    // The limit is one of Windows-1250 characters, i.e. of bytes in the
    // original buffer: count characters, not UTF-8 bytes.
    const std::string bytes = Utf8ToCp1250(text).substr(0, TextBuffer::kCapacity - 1);
    // The cut was made on the Windows-1250 form, so the limit counts characters: a 150-character
    // Czech text is cut to its first 127 characters, whatever its UTF-8 length.
    buffer = Cp1250ToUtf8(bytes);
    // The pointer is into `buffers`, valid only while that TextBuffer lives and until the next
    // load of the same kind.
    return &buffer;
}

// With a single value, only the first "%s" is filled; any later "%s" stays in the text.
std::string TextWithValue(int number, const std::string& value) { return TextWithValues(number, {value}); }

std::string TextWithValues(int number, std::initializer_list<std::string> values) {
    std::string text = MessageText(number);
    // The search resumes after the last inserted value, so a value that itself contains "%s" is
    // not filled by the next value.
    size_t from = 0;
    for (const std::string& value : values) {
        const size_t at = text.find("%s", from);
        // Extra values beyond the placeholders are ignored; with too few values the remaining "%s"
        // stay as they are.
        if (at == std::string::npos) break;
        text.replace(at, 2, value);
        // For 12452 with {"3", "a.txt"}: the first "%s" becomes "3", `from` moves past that "3",
        // and the second "%s" becomes "a.txt".
        from = at + value.size();
    }
    return text;
}

void ShowMessage(PlatformServices& services, int number) {
    // Question::None comes from the default argument, so a caller without a user sees no named
    // question for an error report.
    ShowNumberedMessage(services, kTextError, number, MessageButtons::Ok, MessageIcon::Warning);
}

MessageAnswer ShowNumberedMessage(PlatformServices& services, int captionNumber, int textNumber,
                                  MessageButtons buttons, MessageIcon icon, Question question) {
    // Fresh buffers on each call, so texts loaded by other calls cannot disturb these.
    TextBuffer buffers;
    // Caption and text use different kinds, so loading the text leaves the caption intact; both
    // are copied out before the request is built. The kinds are in range, so LoadText cannot
    // return null here.
    const std::string caption = *LoadText(buffers, captionNumber, kCaptionText);
    const std::string text = *LoadText(buffers, textNumber, kMessageText);
    // The text number travels with the request, so a scripted fake can recognise the message
    // without comparing wording.
    return services.ShowMessageBox({caption, text, buttons, icon, textNumber, question});
}

MessageAnswer AskSaveChanges(PlatformServices& services, const std::function<bool()>& save) {
    TextBuffer buffers;
    // Only the text is numbered; the caption is the fixed kProgramTitle.
    const std::string text = *LoadText(buffers, kTextSaveQuestion, kMessageText);
    const MessageAnswer answer = services.ShowMessageBox({kProgramTitle, text, MessageButtons::YesNoCancel,
                                                          MessageIcon::Warning, kTextSaveQuestion,
                                                          Question::SaveChanges});
    // `save` runs only on Yes; No and Cancel pass through unchanged, and a Yes whose save returns
    // false becomes Cancel.
    if (answer == MessageAnswer::Yes && !save()) return MessageAnswer::Cancel;
    return answer;
}

}  // namespace zemlix
