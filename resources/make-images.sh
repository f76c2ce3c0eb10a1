#!/usr/bin/env bash
# Draws the bitmaps and icons of the resources with ImageMagick. The results are
# committed; run this only to change the artwork.
set -euo pipefail
cd "$(dirname "$0")"

# Splash: 328 x 224, shown at start-up and by About.
convert -size 328x224 gradient:'#1d3b5a'-'#4f7da6' \
  -fill '#f3e9d2' -draw "roundrectangle 12,12 315,211 10,10" \
  -fill none -stroke '#1d3b5a' -strokewidth 2 -draw "roundrectangle 18,18 309,205 8,8" \
  -stroke none -fill '#1d3b5a' -font DejaVu-Serif-Bold -pointsize 40 \
  -gravity north -annotate +0+34 'Vorlix' \
  -font DejaVu-Sans -pointsize 14 -annotate +0+88 'Quillform File Editor' \
  -fill '#8a4b16' -font DejaVu-Sans-Oblique -pointsize 12 -annotate +0+112 '1.1b Field Test' \
  \( -size 328x224 xc:none -stroke '#8a4b16' -strokewidth 3 -fill none\
  -draw "line 70,155 78,147 line 78,147 86,142 line 86,142 94,141 line 94,141 102,144 line 102,144 110,150 line 110,150 118,158 line 118,158 126,164 line 126,164 134,168 line 134,168 142,168 line 142,168 150,163 line 150,163 158,156 line 158,156 166,149 line 166,149 174,143 line 174,143 182,141 line 182,141 190,143 line 190,143 198,148 line 198,148 206,156 line 206,156 214,163 line 214,163 222,168 line 222,168 230,168 line 230,168 238,165 line 238,165 246,158 line 246,158 254,150 line 254,150 262,144" \) -composite \
  -stroke none -fill '#8a4b16' -draw "circle 120,176 123,176" -draw "circle 236,136 239,136" \
  -fill '#1d3b5a' -font DejaVu-Sans -pointsize 10 -gravity south -annotate +0+24 'Tarnwell' \
  -type TrueColor BMP3:Splash.bmp

# Small bitmap of the dialogs: 15 x 13.
convert -size 15x13 xc:'#c0c0c0' \
  -fill '#1d3b5a' -draw "rectangle 1,1 13,11" \
  -fill '#f3e9d2' -draw "rectangle 3,3 11,9" \
  -stroke '#8a4b16' -draw "line 4,8 7,4" -draw "line 7,4 10,8" \
  -type TrueColor BMP3:VorlixSmall.bmp

# Program icon: a quill stroke on a page; 32 x 32 and 16 x 16.
convert -size 32x32 xc:none \
  -fill '#f3e9d2' -stroke '#1d3b5a' -strokewidth 2 -draw "roundrectangle 3,2 28,29 3,3" \
  -stroke '#8a4b16' -strokewidth 3 -fill none -draw "path 'M 8,22 C 13,12 19,26 24,10'" \
  -stroke none -fill '#1d3b5a' -draw "circle 12,25 13,25" \
  \( -clone 0 -resize 16x16 \) -colors 256 Vorlix.ico

# Language icon (101): two speech bubbles, 32 x 32.
convert -size 32x32 xc:none \
  -fill '#4f7da6' -draw "roundrectangle 1,3 20,16 4,4" -draw "polygon 5,16 9,16 4,21" \
  -fill '#8a4b16' -draw "roundrectangle 11,13 30,26 4,4" -draw "polygon 26,26 22,26 27,31" \
  -fill white -font DejaVu-Sans-Bold -pointsize 9 -draw "text 6,13 'En'" -draw "text 16,23 'Fr'" \
  -colors 256 Language.ico
