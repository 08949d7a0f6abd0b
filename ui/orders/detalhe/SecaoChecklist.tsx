import { traduzirErro } from '../../core/erros';
import { primeiraMaiuscula } from '../../core/formatacao';
import { mudarEstadoChecklist } from '../api/checklist';
import type { ChecklistOrdem } from '../api/detalhe';
import { ESTADOS_CHECKLIST, ROTULO_ESTADO_CHECKLIST, type EstadoChecklist } from '../vocabulario';

interface Props {
  linhas: ChecklistOrdem[];
  onErro: (texto: string) => void;
  onMudou: () => Promise<void>;
}

const COR_ESTADO: Record<EstadoChecklist, string> = {
  ok: 'text-ok',
  avariado: 'text-erro',
  nao_testado: 'text-texto-apagado',
};

/** "Checklist de entrada": each item's state, written as soon as it is chosen. */
export function SecaoChecklist({ linhas, onErro, onMudou }: Props) {
  if (linhas.length === 0) return <p className="text-sm text-texto-fraco">Esta OS foi aberta sem checklist.</p>;

  async function escolher(id: string, estado: EstadoChecklist) {
    try {
      await mudarEstadoChecklist(id, estado);
      await onMudou();
    } catch (erro) {
      onErro(traduzirErro(erro));
    }
  }

  return (
    <ul className="grid grid-cols-1 gap-x-6 gap-y-1.5 text-sm md:grid-cols-2">
      {linhas.map((c) => {
        const item = primeiraMaiuscula(c.item);
        return (
          <li key={c.id} className="flex items-center justify-between gap-2">
            <span>{item}</span>
            {/* The stored state: a refused write leaves the selector where the row is. */}
            <select
              aria-label={`Estado de ${c.item}`}
              value={c.estado}
              onChange={(e) => void escolher(c.id, e.target.value as EstadoChecklist)}
              className={`h-8 rounded-md border border-borda-forte bg-superficie px-2 text-sm font-medium ${COR_ESTADO[c.estado]}`}
            >
              {ESTADOS_CHECKLIST.map((estado) => (
                <option key={estado} value={estado} className="text-texto">
                  {ROTULO_ESTADO_CHECKLIST[estado]}
                </option>
              ))}
            </select>
          </li>
        );
      })}
    </ul>
  );
}
