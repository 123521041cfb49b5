# Reads the sanitizer logs of processes that the project's code ran in but does not own
# (ruby): every error fails, and so does every leak with a frame of the project's code
# (a line naming one of the given folders); leaks of the host alone are counted.
#   ruby check-report.rb PROJECT_FOLDER... -- LOG_FILE...
separator = ARGV.index("--") or abort("usage: check-report.rb PROJECT_FOLDER... -- LOG_FILE...")
project_folders = ARGV[0...separator]
logs = ARGV[(separator + 1)..]

failed = false
host_leaks = 0
logs.each do |log|
  text = File.read(log)
  reports = text.split(/^(?==+\n==\d+==ERROR: )/)
  reports.each do |report|
    next unless report =~ /==\d+==ERROR: (\w+)/ || report.include?("runtime error:")
    if Regexp.last_match && Regexp.last_match(1) == "LeakSanitizer"
      records = report.split(/^(?=(?:Direct|Indirect) leak of )/).drop(1)
      records.each do |record|
        if project_folders.any? { |folder| record.include?(folder) }
          puts record
          failed = true
        else
          host_leaks += 1
        end
      end
    else
      puts report
      failed = true
    end
  end
end
puts "sanitizer logs: #{logs.size}, leaks of the host only: #{host_leaks}" unless logs.empty?
exit(failed ? 1 : 0)
