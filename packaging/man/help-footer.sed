# plimo-backup's --help ends with the exit statuses and where the password comes from, in short;
# the pages say both in full in sections of their own, so the short form is left out of them.
/^\.SS "끝내는 상태:"/,/^\.SH /{
/^\.SH /!d
}
