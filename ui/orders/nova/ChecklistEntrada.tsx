import { primeiraMaiuscula } from '../../core/formatacao';
import type { ChecklistForm } from '../regras/novaOs';
import { ITENS_CHECKLIST, type EstadoChecklist } from '../vocabulario';

const OPCOES: [EstadoChecklist, string, string][] = [
  ['ok', 'Ok', 'bg-acento text-white border-acento'],
  ['avariado', 'Avariado', 'bg-erro text-white border-erro'],
  ['nao_testado', '—', 'bg-superficie-hover text-texto border-borda-forte'],
];

export function ChecklistEntrada({ estados, onMudar }: { estados: ChecklistForm; onMudar: (item: string, estado: EstadoChecklist) => void }) {
  return (
    <div className="grid grid-cols-1 gap-x-6 gap-y-2 md:grid-cols-2">
      {ITENS_CHECKLIST.map((item) => (
        <div key={item} className="flex items-center justify-between gap-2">
          <span className="text-sm">{primeiraMaiuscula(item)}</span>
          <div role="group" aria-label={`Estado de ${item}`} className="flex gap-1">
            {OPCOES.map(([estado, rotulo, ativo]) => {
              const marcado = (estados[item] ?? 'nao_testado') === estado;
              return (
                <button
                  key={estado}
                  type="button"
                  aria-pressed={marcado}
                  onClick={() => onMudar(item, estado)}
                  className={`h-7 min-w-9 rounded border px-2 text-xs ${marcado ? ativo : 'border-borda bg-superficie text-texto-fraco'}`}
                >
                  {rotulo}
                </button>
              );
            })}
          </div>
        </div>
      ))}
    </div>
  );
}
