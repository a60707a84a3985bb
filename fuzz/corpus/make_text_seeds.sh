#!/usr/bin/env bash
# Writes the hand-made seeds of the text targets; the JPEG seeds come from make_jpeg_seeds.
set -euo pipefail
cd "$(dirname "$0")"

seed() { # seed TARGET NAME PRINTF-FORMAT
    mkdir -p "$1"
    printf -- "$3" >"$1/$2"
}

seed text_lines crlf_mix 'one\r\ntwo\rthree\nfour'
seed text_lines final_break 'a\r\n\r\n'
seed text_lines nul_ends_text 'a\nb\0c\nd'
seed text_lines lone_cr_end 'x\r'

seed list_line plain 'C:\\web\\index.html,index.html,Top page'
seed list_line quoted '"C:\\My Documents\\a, b.html","a, b.html","say ""hi"""'
seed list_line empty_fields ',,'
seed list_line unclosed_quote '"abc,def'
seed list_line extra_fields 'a,b,c,d,e'
seed list_line blanks ' \t a , b ,c '

seed page_title plain '.<html><head><title>Top page</title></head>'
seed page_title mixed_case '.<TiTlE>x>y</title>'
seed page_title line_ends_first '.<title>no end\n</title>'
seed page_title nul_first '.ti\0tle>a<'
seed page_title tit_restart '.TITTITLE>b<'
seed page_title keyword_at_end '.<title'
seed page_title block_boundary '\377\003<title>crosses the block</title>'
seed page_title keyword_split '\377\002TITLE>split<'

seed pattern_file default 'html .html htm;\r\njpeg .jpg .jpeg;\r\nall  ;\r\n'
seed pattern_file odd_lines ' .a .b;\n;\nno semicolon\nx y z w;rest\n\x81\x40 .\x81\x40 .(\x7f);\n'

seed settings_file all_on '0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n'
seed settings_file all_off '1\r\n1\r\n1\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n'
seed settings_file hex_and_spaces '  $1\r\n0x1\r\n+1\r\n-1\r\n'
seed settings_file too_short '1\r\n1\r\n'
seed settings_file not_integer '1\r\nyes\r\n1\r\n1\r\n'

seed integer_syntax decimal '  -2147483648'
seed integer_syntax too_large '2147483648'
seed integer_syntax hex_dollar '$FFFFFFFF'
seed integer_syntax hex_0x_signed '-0x7fffffff'
seed integer_syntax hex_too_long 'x123456789'
seed integer_syntax trailing '12 '
seed integer_syntax prefix_only '0X'

# Strings as FuzzedDataProvider reads them: a backslash and the byte after it end a string, two
# backslashes stand for one; the last byte chooses the path style (odd: Windows).
seed page_writers posix_list '/home/u/page.html\\|/home/u/a<b>&c.html\\|Title "one"\\|/tmp/x?y#z%%.jpg\\|two\0'
seed page_writers windows_frames 'C:\\\\web\\\\idx.HTML\\|C:\\\\a\\\\"b".jpg\\|My Page\\|D:x:y.html\\|t\1'

seed settings_file gallery_on '0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n1\r\n1\r\n0\r\n0\r\n'
seed settings_file gallery_text '0\r\n0\r\n0\r\n0\r\n0\r\n1 \r\n$1\r\n'
seed settings_file titles_and_gallery '0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n1\r\n0\r\n0\r\n0\r\n'

# EXIF blocks: "Exif", two NULs, the TIFF header, one IFD holding the Orientation tag.
seed exif_orientation motorola_6 'Exif\0\0MM\0\052\0\0\0\010\0\001\001\022\0\003\0\0\0\001\0\006\0\0\0\0\0\0'
seed exif_orientation intel_3 'Exif\0\0II\052\0\010\0\0\0\001\0\022\001\003\0\001\0\0\0\003\0\0\0\0\0\0\0'
seed exif_orientation long_value 'Exif\0\0MM\0\052\0\0\0\010\0\001\001\022\0\004\0\0\0\001\0\0\0\010\0\0\0\0'
seed exif_orientation ifd_beyond 'Exif\0\0MM\0\052\0\0\377\377\0\001\001\022\0\003\0\0\0\001\0\006\0\0'
seed exif_orientation cut_entry 'Exif\0\0MM\0\052\0\0\0\010\0\001\001\022'
seed exif_orientation no_header 'http://ns.adobe.com/xap/1.0/\0<x/>'
