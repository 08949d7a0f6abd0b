import { formatarMoeda } from '../../core/formatacao';
import { larguraBarra } from '../regras/grafico';
import type { LinhaTopo } from '../regras/resumo';
import { Painel, Vazio } from './Cartoes';

export function ListaTopo({ titulo, linhas, unidade, comLucro = false }: { titulo: string; linhas: readonly LinhaTopo[]; unidade: string; comLucro?: boolean }) {
  return (
    <Painel titulo={titulo}>
      {linhas.length === 0 ? (
        <Vazio>Nada no período.</Vazio>
      ) : (
        <ul className="flex flex-col gap-2 px-2 py-1">
          {linhas.map((l) => (
            <li key={l.nome} className="flex flex-col gap-1 text-sm">
              <div className="flex items-baseline gap-3">
                <span className="min-w-0 flex-1 truncate">{l.nome}</span>
                <span className="tabular-nums text-texto-fraco">
                  {l.quantas} {unidade}
                </span>
                <span className="tabular-nums">{formatarMoeda(l.valor)}</span>
                {comLucro && <span className="tabular-nums text-ok">{formatarMoeda(l.lucro)}</span>}
              </div>
              <div className="h-1.5 rounded-full bg-superficie-hover">
                <div className="h-full rounded-full bg-acento" style={{ width: `${larguraBarra(l.quantas, linhas)}%` }} />
              </div>
            </li>
          ))}
        </ul>
      )}
    </Painel>
  );
}
