import { format } from 'date-fns';

/** "{base}-{ano}-{mes}-{dia}.csv" on today's local date: two exports on one day propose the same name. */
export function nomeDoArquivo(base: string, extensao = 'csv', agora: Date = new Date()): string {
  return `${base}-${format(agora, 'yyyy-MM-dd')}.${extensao}`;
}
